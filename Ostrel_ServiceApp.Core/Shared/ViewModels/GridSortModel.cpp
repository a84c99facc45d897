/*
 * Puts a sorting proxy between a table model and the grid. Rows and columns passed in are
 * positions as shown; the proxy maps them to source cells, and the roles from GridRoles supply
 * sort values, editability and header weight.
 */
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/GridSortModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/GridRoles.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

GridSortModel::GridSortModel(QAbstractItemModel* source, QObject* parent) : QSortFilterProxyModel(parent)
{
    KeepCppOwnership(this);
    setSortRole(SortRole);
    setSourceModel(source);
}

bool GridSortModel::CommitEdit(int row, int column, const QString& text)
{
    const QModelIndex cell = index(row, column);
    // An out-of-range position gives an invalid index and ends here, as does a cell whose source
    // returns nothing for EditableRole.
    if (!cell.isValid() || !cell.data(EditableRole).toBool())
        return false;
    // Through the proxy's mapping: the cell's own source row, also after a sort.
    return setData(cell, text, Qt::EditRole);
}

QString GridSortModel::HeaderText(int column) const
{
    return headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool GridSortModel::HeaderBold(int column) const
{
    return headerData(column, Qt::Horizontal, HeaderBoldRole).toBool();
}

bool GridSortModel::IsEditable(int row, int column) const
{
    return index(row, column).data(EditableRole).toBool();
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
