#pragma once

#include <QSortFilterProxyModel>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! The sorted view the editable grid shows of a table model: sorts by the model's sort role and
//! hands edits to the source row the edited cell shows, whatever the current order.
class GridSortModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit GridSortModel(QAbstractItemModel* source, QObject* parent = nullptr);

    //! The grid's end of an edit: stores `text` in the cell at the shown `row` and `column`
    //! (false for a read-only cell or a value the source refuses).
    Q_INVOKABLE bool CommitEdit(int row, int column, const QString& text);
    //! The header text of `column`.
    Q_INVOKABLE [[nodiscard]] QString HeaderText(int column) const;
    //! Whether `column`'s header is bold.
    Q_INVOKABLE [[nodiscard]] bool HeaderBold(int column) const;
    //! Whether the cell at the shown `row` and `column` opens an editor.
    Q_INVOKABLE [[nodiscard]] bool IsEditable(int row, int column) const;
};

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
