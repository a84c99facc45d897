/*
 * Holds the data of one checklist entry's result, raises a signal when a property changes, and
 * offers its spare parts as a searchable, sortable view. The image and erosion lists are made on
 * first read, and the spare part models when their rows are first asked for. AddSpareparts
 * supplies the full rows and the search term supplies the filter; both lead to ApplyFilter, which
 * brings an existing view up to date. That update relies on the view and the full rows having the
 * same order.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include <QHash>
#include <QLocale>
#include <QSet>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

using Shared::ViewModels::SetIfChanged;

namespace {

//! Above this many single changes the filtered view is refilled in one reset.
constexpr int MaxSingleChanges = 25;

//! The list of a property that is made on first read: an empty one then.
template <typename List>
const std::shared_ptr<List>& MadeOnFirstRead(std::shared_ptr<List>& list, bool& made)
{
    // The flag is separate from the pointer because null is a value that can be set. After
    // SetImages(nullptr) the flag is true and the pointer null, so a read returns null instead of
    // making a new list.
    if (!made) {
        list = std::make_shared<List>();
        made = true;
    }
    return list;
}

} // namespace

// The members build on each other: the table refers to the rows and the grid to the table. Their
// declaration order is their construction order, so it must stay as it is.
struct ChecklistResultViewModel::SparepartView
{
    explicit SparepartView(QList<SparepartPtr> rows) : Table(Filtered), Grid(&Table) { Filtered.Reset(std::move(rows)); }

    SparepartList Filtered;
    Sparepart::SparepartGridModel Table;
    Shared::ViewModels::GridSortModel Grid;
};

// The filter is built from the search term, so that member has to be initialised earlier.
// RowsPassingFilter can then call the filter without testing it.
ChecklistResultViewModel::ChecklistResultViewModel(QObject* parent)
    : QObject(parent)
    , _sparepartFilter(CreateSearchFilter(_sparepartsSearchTerm))
{
    // Instances are held by shared pointers; a QML engine that took ownership could delete one
    // still in use.
    Shared::ViewModels::KeepCppOwnership(this);
}

ChecklistResultViewModel::~ChecklistResultViewModel() = default;

// A new result starts with status None, the one status in which ChecklistProgressViewModel allows
// skipping.
std::shared_ptr<ChecklistResultViewModel> ChecklistResultViewModel::Create(const QUuid& entryId, const QUuid& mouldId)
{
    auto result = std::make_shared<ChecklistResultViewModel>();
    result->SetChecklistEntryId(entryId);
    result->SetMouldId(mouldId);
    result->SetStatus(ChecklistStatus::None);
    return result;
}

const ChecklistResultViewModel::SparepartList& ChecklistResultViewModel::FilteredSpareparts() const
{
    return SparepartRowsView().Filtered;
}

Shared::ViewModels::GridSortModel& ChecklistResultViewModel::SparepartsGrid() const
{
    return SparepartRowsView().Grid;
}

Shared::ViewModels::ObjectListModelBase* ChecklistResultViewModel::FilteredSparepartsModel() const
{
    return &SparepartRowsView().Filtered;
}

QAbstractItemModel* ChecklistResultViewModel::SparepartsGridObject() const
{
    return &SparepartRowsView().Grid;
}

// All four accessors above come through here, so they share one set of models, which stays the
// same for the life of the result.
ChecklistResultViewModel::SparepartView& ChecklistResultViewModel::SparepartRowsView() const
{
    // Filled before anything can watch it, so the first read already shows the filtered rows.
    if (!_sparepartView)
        _sparepartView = std::make_unique<SparepartView>(RowsPassingFilter());
    return *_sparepartView;
}

// TextChanged is also what marks the remark as unsaved in ChecklistProgressViewModel.
void ChecklistResultViewModel::SetText(const QString& value)
{
    SetIfChanged(this, _text, value, &ChecklistResultViewModel::TextChanged);
}

void ChecklistResultViewModel::SetStatus(ChecklistStatus value)
{
    SetIfChanged(this, _status, value, &ChecklistResultViewModel::StatusChanged);
}

void ChecklistResultViewModel::SetSwitchResult(bool value)
{
    SetIfChanged(this, _switchResult, value, &ChecklistResultViewModel::SwitchResultChanged);
}

const ChecklistResultViewModel::ImageListPtr& ChecklistResultViewModel::Images() const
{
    return MadeOnFirstRead(_images, _imagesMade);
}

void ChecklistResultViewModel::SetImages(ImageListPtr value)
{
    // Compared with the list a reader would have seen, so a change notifies as before.
    (void)Images();
    SetIfChanged(this, _images, std::move(value), &ChecklistResultViewModel::ImagesChanged);
}

// Exchanges the contents but keeps the list object, so ImagesChanged is not raised. An empty input
// does not create a list nobody has read, and a list set to null stays null.
void ChecklistResultViewModel::ResetImages(QList<ImagePtr> images)
{
    if (!_imagesMade && images.isEmpty())
        return;
    if (const ImageListPtr& list = Images())
        list->Reset(std::move(images));
}

void ChecklistResultViewModel::SetLayer(LayerPtr value)
{
    SetIfChanged(this, _layer, std::move(value), &ChecklistResultViewModel::LayerChanged);
}

void ChecklistResultViewModel::SetPressure(PressurePtr value)
{
    SetIfChanged(this, _pressure, std::move(value), &ChecklistResultViewModel::PressureChanged);
}

void ChecklistResultViewModel::SetMeasurement(MeasurementPtr value)
{
    SetIfChanged(this, _measurement, std::move(value), &ChecklistResultViewModel::MeasurementChanged);
}

const ChecklistResultViewModel::ErosionLabelListPtr& ChecklistResultViewModel::ErosionLabels() const
{
    return MadeOnFirstRead(_erosionLabels, _erosionLabelsMade);
}

// The list is made first, so setting null on an untouched result counts as a change from an empty
// list to none.
void ChecklistResultViewModel::SetErosionLabels(ErosionLabelListPtr value)
{
    (void)ErosionLabels();
    SetIfChanged(this, _erosionLabels, std::move(value), &ChecklistResultViewModel::ErosionLabelsChanged);
}

void ChecklistResultViewModel::SetSparepartsSearchTerm(const QString& value)
{
    if (!SetIfChanged(this, _sparepartsSearchTerm, value, &ChecklistResultViewModel::SparepartsSearchTermChanged))
        return;
    // The new filter must be in place before ApplyFilter, which reads it through
    // RowsPassingFilter.
    _sparepartFilter = CreateSearchFilter(_sparepartsSearchTerm);
    ApplyFilter();
}

// Replaces the rows rather than adding to them. The view is emptied first, because new rows may
// come in another order and ApplyFilter can only merge lists of equal order.
void ChecklistResultViewModel::AddSpareparts(const QList<SparepartPtr>& spareparts)
{
    _spareparts.clear();
    ApplyFilter();
    QHash<QString, qsizetype> positions;
    for (const SparepartPtr& row : spareparts) {
        // Null rows are dropped here because the filter dereferences each row.
        if (!row)
            continue;
        const QString key = row->SparepartId().toString(QUuid::WithoutBraces);
        const auto known = positions.constFind(key);
        if (known != positions.cend()) {
            // For a repeated id the later row wins but takes the place of the first: A, B, A2 with
            // A and A2 sharing an id becomes A2, B.
            _spareparts[*known] = row;
        } else {
            positions.insert(key, _spareparts.size());
            _spareparts.append(row);
        }
    }
    ApplyFilter();
}

ChecklistResultViewModel::SparepartFilter ChecklistResultViewModel::CreateSearchFilter(const QString& term)
{
    static const SparepartFilter acceptAll = [](const Sparepart::SparepartViewModel&) { return true; };
    // Trimming only decides whether the term is blank. Otherwise surrounding spaces stay part of
    // the search text.
    if (term.trimmed().isEmpty())
        return acceptAll;
    // Captured by value, so the filter does not depend on the term after it has been built.
    const QString needle = term.toLower();
    return [needle](const Sparepart::SparepartViewModel& row) {
        const QLocale culture;
        const auto hasText = [&](const QString& field) { return !field.isNull() && culture.toLower(field).contains(needle); };
        const auto hasNumber = [&](const std::optional<std::int32_t>& field) {
            // Numbers match by their digits: "12" finds 4123. A missing number never matches.
            return field && QString::number(*field).contains(needle);
        };
        return hasNumber(row.MaterialNr()) || hasText(row.Description()) || hasText(row.Dimension()) || hasText(row.Din()) ||
               hasText(row.Material()) || hasText(row.Drawing()) || hasNumber(row.PartNr()) || hasNumber(row.Part()) ||
               hasText(row.Manufacturer());
    };
}

QList<ChecklistResultViewModel::SparepartPtr> ChecklistResultViewModel::RowsPassingFilter() const
{
    QList<SparepartPtr> wanted;
    for (const SparepartPtr& row : _spareparts) {
        if (_sparepartFilter(*row))
            wanted.append(row);
    }
    return wanted;
}

void ChecklistResultViewModel::ApplyFilter()
{
    // Nothing shows the rows yet: the view, once made, starts from them.
    if (!_sparepartView)
        return;
    SparepartList& filtered = _sparepartView->Filtered;
    QList<SparepartPtr> wanted = RowsPassingFilter();
    // Membership is tested by pointer, so a reloaded row with the same id counts as a different
    // row.
    const QSet<Sparepart::SparepartViewModel*> wantedSet = [&] {
        QSet<Sparepart::SparepartViewModel*> set;
        for (const SparepartPtr& row : wanted)
            set.insert(row.get());
        return set;
    }();

    // Both the view and the wanted rows follow the order of the rows, so after dropping what
    // leaves the view, the rest of it is a subsequence of the wanted rows.
    QList<int> leaving;
    for (int i = 0; i < filtered.Count(); ++i) {
        if (!wantedSet.contains(filtered[i].get()))
            leaving.append(i);
    }
    const int staying = filtered.Count() - int(leaving.size());
    // Removals plus insertions. View A B C D and wanted B D E: two leave, two stay, so 2 + 3 - 2 =
    // 3 changes.
    const int changes = int(leaving.size()) + int(wanted.size()) - staying;
    // 25 changes are still made one by one, 26 cause a reset.
    if (changes > MaxSingleChanges) {
        filtered.Reset(std::move(wanted));
        return;
    }
    // Goes from the back, so a removal does not shift the positions still to come: index 2 before
    // index 0.
    for (auto it = leaving.crbegin(); it != leaving.crend(); ++it)
        filtered.RemoveAt(*it);
    // Inserts each wanted row missing at its position. With view B D and wanted A B D, A goes in
    // at 0, after which B and D already match.
    for (int i = 0; i < int(wanted.size()); ++i) {
        if (i >= filtered.Count() || filtered[i] != wanted[i])
            filtered.Insert(i, wanted[i]);
    }
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
