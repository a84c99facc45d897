#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"

#include <QAbstractTableModel>
#include <QList>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart {

//! The filtered spare-part rows as the grid's table: position, description, material number,
//! material, dimension, DIN, drawing, part number, part, manufacturer, and the amount, the only
//! editable column (whole numbers). It follows the rows it is given as they change.
class SparepartGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        IndexColumn,
        DescriptionColumn,
        MaterialNrColumn,
        MaterialColumn,
        DimensionColumn,
        DinColumn,
        DrawingColumn,
        PartNrColumn,
        PartColumn,
        ManufacturerColumn,
        AmountColumn,
        ColumnCount,
    };
    using Rows = Shared::ViewModels::ObjectListModel<SparepartViewModel>;

    explicit SparepartGridModel(const Rows& rows, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    //! The end of an amount edit: a null or blank value cancels, so does text that is not a whole
    //! number; otherwise the row takes the amount and stores it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    void WatchAmounts();

    const Rows& _rows;
    QList<QMetaObject::Connection> _watching;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart
