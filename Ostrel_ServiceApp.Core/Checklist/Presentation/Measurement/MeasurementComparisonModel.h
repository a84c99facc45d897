#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementComparisonViewModel.h"

#include <QAbstractTableModel>
#include <QList>
#include <QUuid>

#include <memory>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {
class MeasurementsViewModel;
}

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement {

//! The measurement comparison as a table: a read-only "Position" column, then one column per
//! series headed by its checklist's name, of which only the own series' column is editable (the
//! others are shaded). Rows follow the order in which positions first occur in the series. An
//! edit writes the value of the edited row and stores it.
class MeasurementComparisonModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using SeriesPtr = std::shared_ptr<MeasurementsViewModel>;
    using RowPtr = std::shared_ptr<MeasurementComparisonViewModel>;

    explicit MeasurementComparisonModel(QObject* parent = nullptr);
    ~MeasurementComparisonModel() override;

    //! Builds columns and rows anew from `series`. At most six series are shown: with more, the
    //! own series (that of `ownResultId`) is always among them, the rest in their order.
    void Rebuild(const QList<SeriesPtr>& series, const QUuid& ownResultId);

    [[nodiscard]] const QList<RowPtr>& Rows() const { return _rows; }
    [[nodiscard]] const QList<SeriesPtr>& Series() const { return _series; }
    //! The column of the own series, or -1 when it is not among the series.
    [[nodiscard]] int OwnColumn() const { return _ownColumn; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    //! The end of an edit in the own column: a null value cancels; otherwise the row's value of
    //! that series takes the text and is stored.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    void Unwatch();

    QList<SeriesPtr> _series;
    QList<RowPtr> _rows;
    int _ownColumn = -1;
    QList<QMetaObject::Connection> _watching;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement
