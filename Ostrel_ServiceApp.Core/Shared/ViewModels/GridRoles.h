#pragma once

#include <QByteArray>
#include <QHash>
#include <Qt>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! The roles the editable grid reads from its table models besides the display text.
enum GridRoles
{
    //! bool: the cell opens an editor on a tap.
    EditableRole = Qt::UserRole + 100,
    //! QVariant: the value rows are sorted by (numbers as numbers).
    SortRole,
    //! QString: the cell's background colour, empty for the default.
    CellColorRole,
    //! bool (header data): the column's header is bold.
    HeaderBoldRole,
};

//! `names` with the names the grid's delegates read the editable flag and cell colour by.
inline QHash<int, QByteArray> WithGridRoleNames(QHash<int, QByteArray> names)
{
    names.insert(EditableRole, "editable");
    names.insert(CellColorRole, "cellColor");
    return names;
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
