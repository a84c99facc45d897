/*
 * Presents a list of spare-part rows as a Qt table, with table row n showing list row n.
 * Structural changes of the list are relayed as this model's own begin and end calls, and after
 * each finished change the amount signals are subscribed anew. Reads go from a cell through the
 * row's getter to text, or to the raw value for sorting. An edit goes the other way: setData
 * changes the row, the row's signal comes back as dataChanged, and the save runs detached. The
 * list is held by reference, so it must outlive its use here.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartGridModel.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextResource.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/GridRoles.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart {

using namespace Shared::ViewModels;
using Shared::Localization::TextResource;

namespace {

//! Keeps the row alive until its save has finished.
QCoro::Task<> Store(std::shared_ptr<SparepartViewModel> row)
{
    QCoro::Task<> saving = row->CreateSparepartResult();
    co_await std::move(saving);
}

// An empty optional becomes an invalid QVariant, so the cell stays blank; a stored 0 remains a
// number and shows as "0".
QVariant Number(const std::optional<std::int32_t>& value)
{
    return value ? QVariant(*value) : QVariant();
}

QString Text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

SparepartGridModel::SparepartGridModel(const Rows& rows, QObject* parent) : QAbstractTableModel(parent), _rows(rows)
{
    KeepCppOwnership(this);
    const QAbstractItemModel* source = &rows;
    // Qt wants the begin call before the rows change and the end call after, so each source signal
    // drives its matching half. Positions are the same in both models and pass unchanged: two rows
    // inserted at 3 arrive as first 3, last 4.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); WatchAmounts(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); WatchAmounts(); });
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); WatchAmounts(); });
    // Rows already in the list at construction raise no insert signal, so they are subscribed
    // here.
    WatchAmounts();
}

// Drops the old subscriptions and connects the present rows again. Without the disconnect, a row
// that survives an insertion would be connected twice and announce each amount change twice. It
// must run after the list has changed, so that new rows are included.
void SparepartGridModel::WatchAmounts()
{
    for (const QMetaObject::Connection& connection : std::as_const(_watching))
        disconnect(connection);
    _watching.clear();
    for (const auto& row : _rows) {
        SparepartViewModel* watched = row.get();
        _watching.append(connect(watched, &SparepartViewModel::AmountFSChanged, this, [this, watched] {
            // The position is looked up when the signal fires, because insertions and removals
            // shift rows and a captured number would go stale. A row no longer in the list gives a
            // negative position and announces nothing.
            const int at = _rows.IndexOf(_rows.ItemFor(watched));
            if (at >= 0)
                Q_EMIT dataChanged(index(at, AmountColumn), index(at, AmountColumn));
        }));
    }
}

int SparepartGridModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention a valid parent asks for the children of a cell, and a table has none.
    return parent.isValid() ? 0 : _rows.Count();
}

int SparepartGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SparepartGridModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid, foreign and out-of-range indexes, which keeps the row access further down
    // within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == EditableRole)
        return index.column() == AmountColumn;
    if (role == CellColorRole)
        return QString();
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != SortRole)
        return {};
    const SparepartViewModel& row = *_rows[index.row()];
    QVariant value;
    switch (index.column()) {
    case IndexColumn: value = row.Index(); break;
    case DescriptionColumn: value = row.Description(); break;
    case MaterialNrColumn: value = Number(row.MaterialNr()); break;
    case MaterialColumn: value = row.Material(); break;
    case DimensionColumn: value = row.Dimension(); break;
    case DinColumn: value = row.Din(); break;
    case DrawingColumn: value = row.Drawing(); break;
    case PartNrColumn: value = Number(row.PartNr()); break;
    case PartColumn: value = Number(row.Part()); break;
    case ManufacturerColumn: value = row.Manufacturer(); break;
    case AmountColumn: value = Number(row.AmountFS()); break;
    default: return {};
    }
    // Sorting gets the typed value, so 9 comes before 10; as text, "10" would come before "9".
    // Display and edit get text, with an empty string for a missing value.
    return role == SortRole ? value : QVariant(Text(value));
}

QVariant SparepartGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return role == HeaderBoldRole ? QVariant(false) : QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case IndexColumn: return TextResource::SparepartsGridHeaderIndex();
    case DescriptionColumn: return TextResource::SparepartsGridHeaderDescription();
    case MaterialNrColumn: return TextResource::SparepartsGridHeaderMaterialNr();
    case MaterialColumn: return TextResource::SparepartsGridHeaderMaterial();
    case DimensionColumn: return TextResource::SparepartsGridHeaderDimension();
    case DinColumn: return TextResource::SparepartsGridHeaderDin();
    case DrawingColumn: return TextResource::SparepartsGridHeaderDrawing();
    case PartNrColumn: return TextResource::SparepartsGridHeaderPartNr();
    case PartColumn: return TextResource::SparepartsGridHeaderPart();
    case ManufacturerColumn: return TextResource::SparepartsGridHeaderManufacturer();
    case AmountColumn: return TextResource::SparepartsGridHeaderAmount();
    default: return {};
    }
}

Qt::ItemFlags SparepartGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Must name the same column as EditableRole in data() and the check in setData(), or a cell
    // would offer an edit that is then refused.
    if (index.isValid() && index.column() == AmountColumn)
        result |= Qt::ItemIsEditable;
    return result;
}

bool SparepartGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() != AmountColumn ||
        value.isNull())
        return false;
    bool isNumber = false;
    // Going through text lets numbers and typed input take one path: " 12 " gives 12, while "1.5"
    // leaves isNumber false and the row untouched.
    const int amount = value.toString().trimmed().toInt(&isNumber);
    if (!isNumber)
        return false;
    const std::shared_ptr<SparepartViewModel> row = _rows[index.row()];
    row->SetAmountFS(amount);
    // The result true means the amount was accepted, not that it is stored, as the save may still
    // be running. No dataChanged is emitted here; it comes through AmountFSChanged and
    // WatchAmounts.
    Lumivast::Common::Extensions::TaskExtensions::FireAndForget(Store(row));
    return true;
}

QHash<int, QByteArray> SparepartGridModel::roleNames() const
{
    return WithGridRoleNames(QAbstractTableModel::roleNames());
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart
