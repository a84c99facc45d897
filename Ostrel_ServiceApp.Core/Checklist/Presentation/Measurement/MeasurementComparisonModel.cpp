/*
 * Shows several measurement series side by side as a table: column 0 holds the position, and each
 * further column one series. `Rebuild` chooses the series, gathers their values into rows by
 * position and watches each placed value, so that a change elsewhere refreshes its cell. Only the
 * column of the entry's own result can be edited; `setData` changes the shared value object and
 * starts its save. `_ownColumn`, `_series` and `_rows` belong together and change only inside the
 * model reset.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementComparisonModel.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementsViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/GridRoles.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

#include <QColor>
#include <QLocale>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement {

using namespace Shared::ViewModels;

namespace {

//! Keeps the value alive until its save has finished, whatever happens to the grid meanwhile.
QCoro::Task<> Store(std::shared_ptr<MeasurementValueViewModel> value)
{
    QCoro::Task<> saving = value->CreateMeasurement();
    co_await std::move(saving);
}

} // namespace

MeasurementComparisonModel::MeasurementComparisonModel(QObject* parent) : QAbstractTableModel(parent)
{
    KeepCppOwnership(this);
}

MeasurementComparisonModel::~MeasurementComparisonModel()
{
    Unwatch();
}

void MeasurementComparisonModel::Unwatch()
{
    // `std::as_const` keeps the loop from detaching, and so copying, the Qt container.
    for (const QMetaObject::Connection& connection : std::as_const(_watching))
        disconnect(connection);
    _watching.clear();
}

void MeasurementComparisonModel::Rebuild(const QList<SeriesPtr>& series, const QUuid& ownResultId)
{
    beginResetModel();
    // The old connections carry row and column numbers of the old layout, so they must go before
    // the rows do.
    Unwatch();
    _series.clear();
    _rows.clear();
    _ownColumn = -1;

    const auto own = std::find_if(series.begin(), series.end(),
                                  [&](const SeriesPtr& one) { return one && one->ChecklistResultId() == ownResultId; });
    // The own series must get a column even when it stands behind the limit, so one place is then
    // reserved for it. With a limit of 3 and the own series at index 4, `room` is 2: series 0 and
    // 1 take columns 1 and 2, and the own one takes column 3.
    const bool ownBeyondLimit = own != series.end() && std::distance(series.begin(), own) >= MeasurementComparisonViewModel::MaxSeries;
    for (auto it = series.begin(); it != series.end(); ++it) {
        if (!*it)
            continue;
        const int room = MeasurementComparisonViewModel::MaxSeries - (ownBeyondLimit ? 1 : 0);
        if (it == own || int(_series.size()) < room)
            _series.append(*it);
        // Read after the append, so the size is already the table column, as column 0 is the
        // position. It stays -1 if no series is the own one, and then no cell is editable.
        if (it == own)
            _ownColumn = int(_series.size());
    }

    for (int s = 0; s < int(_series.size()); ++s) {
        for (const auto& value : *_series[s]->Values()) {
            if (!value->Index())
                continue;
            const std::int32_t position = *value->Index();
            // Rows stand in the order in which positions first appear, not sorted: positions 1 and
            // 3 in the first series and 2 and 3 in the second give the rows 1, 3, 2.
            auto row = std::find_if(_rows.begin(), _rows.end(), [&](const RowPtr& one) { return one->Index() == position; });
            if (row == _rows.end()) {
                auto created = std::make_shared<MeasurementComparisonViewModel>();
                created->SetIndex(position);
                _rows.append(created);
                row = std::prev(_rows.end());
            }
            // If a series has a position twice, the first value keeps the cell.
            if (!(*row)->GetValueByIndex(s))
                (*row)->SetValue(s, value);
            // Rows are only appended during the build, so this number stays right until the next
            // `Rebuild` drops the connection.
            const int rowIndex = int(std::distance(_rows.begin(), row));
            const int column = s + 1;
            // The series are shared: an edit in another entry's pane shows here at once.
            _watching.append(connect(value.get(), &MeasurementValueViewModel::ValueChanged, this, [this, rowIndex, column] {
                const QModelIndex cell = index(rowIndex, column);
                Q_EMIT dataChanged(cell, cell);
            }));
        }
    }
    endResetModel();
}

int MeasurementComparisonModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

int MeasurementComparisonModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + int(_series.size());
}

QVariant MeasurementComparisonModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const RowPtr& row = _rows[index.row()];
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
            return QString::number(row->Index());
        case SortRole:
            return row->Index();
        case EditableRole:
            return false;
        case CellColorRole:
            return QString();
        default:
            return {};
        }
    }
    const auto value = row->GetValueByIndex(index.column() - 1);
    // A position the own series has no value for stays read-only, as there is no object to write
    // to.
    const bool editable = index.column() == _ownColumn && value;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value ? value->Value() : QString();
    case SortRole: {
        if (!value)
            return {};
        bool isNumber = false;
        // Parsed by the default locale, so numbers sort by size and 9 comes before 10; text that
        // is no number sorts as text.
        const double number = QLocale().toDouble(value->Value(), &isNumber);
        return isNumber ? QVariant(number) : QVariant(value->Value());
    }
    case EditableRole:
        return editable;
    case CellColorRole:
        // The other series' columns are marked light grey, "#d3d3d3".
        return index.column() == _ownColumn ? QString() : QColor(211, 211, 211).name();
    default:
        return {};
    }
}

QVariant MeasurementComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range check also protects the access to `_series[section - 1]` below.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == HeaderBoldRole)
        return section == _ownColumn;
    if (role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return QStringLiteral("Position");
    const std::shared_ptr<ChecklistViewModel> checklist = _series[section - 1]->Checklist();
    return checklist ? checklist->Name() : QString();
}

Qt::ItemFlags MeasurementComparisonModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Asks `data` so that the item flag and the role cannot disagree.
    if (data(index, EditableRole).toBool())
        result |= Qt::ItemIsEditable;
    return result;
}

bool MeasurementComparisonModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() != _ownColumn ||
        value.isNull())
        return false;
    const auto target = _rows[index.row()]->GetValueByIndex(index.column() - 1);
    if (!target)
        return false;
    // No `dataChanged` here: it comes from the `ValueChanged` connection made in `Rebuild`.
    target->SetValue(value.toString());
    Lumivast::Common::Extensions::TaskExtensions::FireAndForget(Store(target), QStringLiteral("MeasurementComparisonModel::setData"));
    // True means that the value was taken over, not that its save has finished.
    return true;
}

QHash<int, QByteArray> MeasurementComparisonModel::roleNames() const
{
    return WithGridRoleNames(QAbstractTableModel::roleNames());
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement
