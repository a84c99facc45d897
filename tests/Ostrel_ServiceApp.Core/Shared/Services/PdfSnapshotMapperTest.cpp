// What the report takes out of the view models: which checklists count as reported, the parts
// of a result, and the measurement series with their points in order, from hand-made view
// models and from a mould opened on the seeded database.

#include "Ostrel_ServiceApp.Core/Shared/Services/PdfSnapshotMapper.h"

#include "tests/Ostrel_ServiceApp.Core/Shared/Services/FakeChecklistImageService.h"
#include "tests/Ostrel_ServiceApp.Core/support/SeededChecklists.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerDropdownViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementsViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Pressure/PressureViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfDocumentBuilder.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfReportRenderer.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace Ostrel_ServiceApp::Testing {
namespace {

using namespace Core::Checklist::Presentation;
using namespace Core::Shared::Services;
using Core::Shared::Enums::ChecklistStatus;
using Core::Shared::Enums::ChecklistType;
using Core::Shared::Enums::PressureType;
using Core::Shared::Pdf::MeasurementComparison;
using Core::Shared::Pdf::PdfDocumentBuilder;
using Core::Shared::Pdf::PdfReportRenderer;
using Core::Shared::Pdf::PdfTable;
namespace Snap = Core::Shared::Pdf::Snapshot;
using namespace Qt::StringLiterals;

// Without a status the entry gets no result at all, which is not the same as a result with status
// None: the first makes a checklist count as reported, the second does not.
std::shared_ptr<ChecklistEntryViewModel> EntryWith(std::optional<ChecklistStatus> status,
                                                   ChecklistType type = ChecklistType::Normal)
{
    auto entry = std::make_shared<ChecklistEntryViewModel>();
    entry->SetName(u"Sichtprüfung"_s);
    entry->SetType(type);
    if (status) {
        auto result = std::make_shared<ChecklistResultViewModel>();
        result->SetStatus(*status);
        entry->SetResult(result);
    }
    return entry;
}

// Links both ways: the checklist lists the entries, and each entry points back to its checklist.
std::shared_ptr<ChecklistViewModel> ChecklistOf(const QString& name, QList<std::shared_ptr<ChecklistEntryViewModel>> entries)
{
    auto checklist = std::make_shared<ChecklistViewModel>();
    checklist->SetName(name);
    checklist->Entries()->AddRange(entries);
    for (const auto& entry : entries)
        entry->SetChecklist(checklist);
    return checklist;
}

// One entry is enough to decide. {None, no result} is reported because of its second entry, {None,
// None} is not, and an empty checklist has no entry that could make it so.
TEST(PdfSnapshotMapperTest, AChecklistIsReportedWhenAnEntryHasNoResultOrOneThatIsNotNone)
{
    using S = ChecklistStatus;
    struct Case
    {
        const char* name;
        // An empty optional stands for an entry without a result.
        QList<std::optional<S>> statuses;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"no entries", {}, false},
        {"every result None", {S::None, S::None}, false},
        {"one entry without result", {S::None, std::nullopt}, true},
        {"only entries without result", {std::nullopt, std::nullopt}, true},
        {"one finished", {S::None, S::Finished}, true},
        {"one skipped", {S::Skipped}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::shared_ptr<ChecklistEntryViewModel>> entries;
        for (const auto& status : c.statuses)
            entries << EntryWith(status);
        const Snap::ChecklistSnapshot snapshot = PdfSnapshotMapper::Checklist(*ChecklistOf(u"Wartung"_s, entries));
        // The mapper leaves no entry out, whatever its status; the decision on reporting is made
        // afterwards from the snapshot.
        EXPECT_EQ(snapshot.Entries.size(), c.statuses.size());
        EXPECT_EQ(PdfReportRenderer::IsReported(snapshot), c.reported);
    }

    // Rendered: the checklist whose entries lack results gets the mould page only; the all-None
    // one gets no document.
    auto mould = std::make_shared<Core::Dashboard::Presentation::MouldViewModel>();
    mould->SetName(u"Kokille 7"_s);
    const IChecklistProvider::ChecklistList checklists = {
        ChecklistOf(u"Leer"_s, {EntryWith(S::None)}), ChecklistOf(u"Offen"_s, {EntryWith(std::nullopt), EntryWith(std::nullopt)})};
    // The fixed clock gives the prefix "2024-03-03-09-00-00" expected below.
    const auto report = PdfReportRenderer([] { return QDateTime(QDate(2024, 3, 3), QTime(9, 0)); })
                            .Render(PdfSnapshotMapper::Mould(*mould), PdfSnapshotMapper::Checklists(checklists));
    ASSERT_EQ(report.Documents.size(), 1);
    EXPECT_EQ(report.Documents[0].FileName, u"2024-03-03-09-00-00_Kokille 7_Offen.pdf"_s);
}

// Encodes a small red picture in memory, so the tests need no image file. The buffer writes into
// bytes, which therefore has to be declared before it.
QByteArray Png()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The stream keeps its own hold on the data and is shared with the view model, so it outlives this
// function.
std::shared_ptr<Image::ImageViewModel> ImageOf(const QByteArray& bytes)
{
    auto stream = std::make_shared<QBuffer>();
    // The data goes in before the buffer is opened, because QBuffer ignores setData while it is
    // open.
    stream->setData(bytes);
    stream->open(QIODevice::ReadOnly);
    return Image::ImageViewModel::Create(nullptr, stream);
}

TEST(PdfSnapshotMapperTest, AResultCarriesItsTextPhotosAndTheDataOfEveryType)
{
    const QByteArray photo = Png();
    // The entry is of type Pressure but gets a layer and spare parts as well: the mapper copies
    // whatever parts a result has and does not choose by type.
    auto entry = EntryWith(ChecklistStatus::Skipped, ChecklistType::Pressure);
    entry->SetText(u"Anleitung"_s);
    entry->SetImage(ImageOf(photo));
    // The entry's own result, not a copy, so what is set through it below is what the mapper sees.
    const auto& result = entry->Result();
    result->SetText(u"Alles dicht"_s);
    result->SetImages(std::make_shared<ChecklistResultViewModel::ImageList>());
    result->Images()->Add(ImageOf(photo));

    auto pressure = std::make_shared<Pressure::PressureViewModel>();
    pressure->SetType(PressureType::Water);
    // 2.5 here and 0.25 for the layer are exact in binary, so the snapshot can be compared for
    // equality without a tolerance.
    pressure->SetValue(2.5f);
    pressure->SetTemperature(40);
    // The leak is set and the drop is left alone, so mixing up the two flags in the mapper would
    // be noticed.
    pressure->SetPressureLeak(true);
    result->SetPressure(pressure);

    auto layer = std::make_shared<Layer::LayerViewModel>();
    layer->SetLabelDropdownLeft(u"Schicht links"_s);
    layer->SetLabelInputRight2(u"Rechts 2"_s);
    // The numbered properties become array positions in the snapshot: ValueLeft1 ends up in
    // ValueLeft[1] and LabelInputRight2 in LabelInputRight[2]. Slots that were not set stay empty,
    // as ValueLeft[0] shows.
    layer->SetValueLeft1(0.25);
    // The left side gets a selection and the right side none, so the snapshot has to keep the two
    // apart.
    auto left = std::make_shared<Layer::LayerDropdownViewModel>();
    left->SetLabel(u"Chrom"_s);
    left->SetHasRightSide(true);
    layer->SetSelectedDropdownLeft(left);
    result->SetLayer(layer);

    // This part has a result id and the next one has none; that difference is what HasResult
    // reflects in the snapshot.
    auto recorded = std::make_shared<Sparepart::SparepartViewModel>();
    recorded->SetSparepartId(QUuid::createUuid());
    recorded->SetSparepartResultId(QUuid::createUuid());
    recorded->SetIndex(3);
    recorded->SetDescription(u"Dichtung"_s);
    recorded->SetAmountFS(2);
    auto listed = std::make_shared<Sparepart::SparepartViewModel>();
    listed->SetSparepartId(QUuid::createUuid());
    // Both parts are expected in the snapshot in this order, including the one without a result.
    result->AddSpareparts({recorded, listed});

    const Snap::EntrySnapshot snapshot = PdfSnapshotMapper::Entry(*entry);
    EXPECT_EQ(snapshot.Name, u"Sichtprüfung"_s);
    EXPECT_EQ(snapshot.Text, u"Anleitung"_s);
    EXPECT_EQ(snapshot.Type, Snap::PdfEntryType::Pressure);
    ASSERT_TRUE(snapshot.Image);
    // The bytes come through unchanged: the photo is read from its stream and not encoded anew.
    EXPECT_EQ(snapshot.Image->Data, photo);
    ASSERT_TRUE(snapshot.Result);
    const Snap::ResultSnapshot& copy = *snapshot.Result;
    EXPECT_EQ(copy.Status, Snap::PdfEntryStatus::Skipped);
    EXPECT_EQ(copy.Text, u"Alles dicht"_s);
    ASSERT_EQ(copy.Images.size(), 1);
    EXPECT_EQ(copy.Images[0].Data, photo);

    ASSERT_TRUE(copy.Pressure);
    EXPECT_TRUE(copy.Pressure->IsWater);
    EXPECT_EQ(copy.Pressure->Value, std::optional<float>(2.5f));
    // The time was not set on the view model and has to stay empty, not turn into zero.
    EXPECT_EQ(copy.Pressure->Time, std::nullopt);
    EXPECT_EQ(copy.Pressure->Temperature, std::optional<int>(40));
    EXPECT_FALSE(copy.Pressure->PressureDrop);
    EXPECT_TRUE(copy.Pressure->PressureLeak);

    ASSERT_TRUE(copy.Layer);
    EXPECT_EQ(copy.Layer->LabelDropdownLeft, u"Schicht links"_s);
    EXPECT_EQ(copy.Layer->LabelInputRight[2], u"Rechts 2"_s);
    EXPECT_EQ(copy.Layer->ValueLeft[1], std::optional<double>(0.25));
    EXPECT_EQ(copy.Layer->ValueLeft[0], std::nullopt);
    ASSERT_TRUE(copy.Layer->SelectedDropdownLeft);
    EXPECT_EQ(copy.Layer->SelectedDropdownLeft->Label, u"Chrom"_s);
    EXPECT_TRUE(copy.Layer->SelectedDropdownLeft->HasRightSide);
    EXPECT_FALSE(copy.Layer->SelectedDropdownRight);

    ASSERT_EQ(copy.FilteredSpareparts.size(), 2);
    EXPECT_TRUE(copy.FilteredSpareparts[0].HasResult);
    EXPECT_EQ(copy.FilteredSpareparts[0].Index, 3);
    EXPECT_EQ(copy.FilteredSpareparts[0].Description, u"Dichtung"_s);
    EXPECT_EQ(copy.FilteredSpareparts[0].AmountFS, std::optional<int>(2));
    EXPECT_FALSE(copy.FilteredSpareparts[1].HasResult);
    // No measurement part: the table has the position column only.
    EXPECT_FALSE(copy.Measurements);
}

// Builds one measurement series from pairs of point number and text. A value may lack its number,
// and the checklist may be null, which stands for a series whose checklist no longer exists.
std::shared_ptr<MeasurementsViewModel> SeriesOf(const std::shared_ptr<ChecklistViewModel>& checklist, const QUuid& resultId,
                                                const QList<std::pair<std::optional<int>, QString>>& values)
{
    auto series = std::make_shared<MeasurementsViewModel>();
    series->SetChecklist(checklist);
    series->SetChecklistResultId(resultId);
    for (const auto& [index, text] : values) {
        auto value = std::make_shared<Measurement::MeasurementValueViewModel>();
        value->SetIndex(index);
        value->SetValue(text);
        series->Values()->Add(value);
    }
    return series;
}

TEST(PdfSnapshotMapperTest, MeasurementRowsFollowTheOrderInWhichThePointsFirstAppear)
{
    // Two different checklists share a name on purpose, so their columns have to be told apart by
    // something else.
    const auto before = ChecklistOf(u"Vorprüfung"_s, {});
    const auto again = ChecklistOf(u"Vorprüfung"_s, {});
    // A fixed id, because it appears in the heading of the second column and has to be known to
    // the expectation.
    const QUuid againId = QUuid::fromString(u"0b6f8a3c-1d2e-4f50-8a9b-0c1d2e3f4a5b"_s);
    auto measurement = std::make_shared<MeasurementViewModel>();
    measurement->Measurements()->AddRange({
        // The numbers are out of order so that sorting would be noticed. The first series brings 3
        // and 1, and its value without a number gives no row. The second adds 2 and 4, as 3 is
        // already there; 4 gets a row although its text is empty. The third adds 5. The rows are
        // therefore 3, 1, 2, 4, 5.
        SeriesOf(before, QUuid::createUuid(), {{3, u"30"_s}, {1, u"10"_s}, {std::nullopt, u"ohne Punkt"_s}}),
        SeriesOf(again, againId, {{2, u"21"_s}, {3, u"31"_s}, {4, QString()}}),
        // A series whose checklist is gone has a slot but no column of a name.
        SeriesOf(nullptr, QUuid::createUuid(), {{5, u"50"_s}}),
    });
    auto entry = EntryWith(ChecklistStatus::Finished, ChecklistType::Hardness);
    entry->Result()->SetMeasurement(measurement);

    const Snap::EntrySnapshot snapshot = PdfSnapshotMapper::Entry(*entry);
    ASSERT_TRUE(snapshot.Result && snapshot.Result->Measurements);
    // The series without a checklist is kept in the snapshot too; just its name is empty.
    ASSERT_EQ(snapshot.Result->Measurements->size(), 3);
    EXPECT_EQ((*snapshot.Result->Measurements)[0].ChecklistName, std::optional<QString>(u"Vorprüfung"_s));
    EXPECT_EQ((*snapshot.Result->Measurements)[2].ChecklistName, std::nullopt);

    PdfTable table;
    std::vector<MeasurementComparison> comparisons;
    // This call has to come first: it sets up the columns and the comparisons from which the next
    // call builds the rows.
    PdfDocumentBuilder::PrepareMeasurementDataAndTableColumns(snapshot, table, comparisons);
    PdfDocumentBuilder::BuildMeasurementTableRows(*snapshot.Result, table, comparisons);
    EXPECT_EQ(table.Columns.first(), u"Position"_s);
    // The first column with a name keeps it plain; the repeated name is followed by the result id
    // of its series.
    EXPECT_EQ(table.Columns.mid(1, 2), (QStringList{u"Vorprüfung"_s, u"Vorprüfung 0b6f8a3c-1d2e-4f50-8a9b-0c1d2e3f4a5b"_s}));
    QStringList points;
    // The first cell of a row is its point number, so collecting these cells gives the order of
    // the rows.
    for (const QStringList& row : table.Rows)
        points << row.value(0);
    EXPECT_EQ(points, (QStringList{u"3"_s, u"1"_s, u"2"_s, u"4"_s, u"5"_s}));
    // Point 3 occurs in both named series, so their values 30 and 31 stand side by side in one
    // row.
    EXPECT_EQ(table.Rows[0].mid(0, 3), (QStringList{u"3"_s, u"30"_s, u"31"_s}));
    // This is the row of point 1, which the second series does not have. QStringList::value gives
    // an empty string for a missing cell as well, so a shorter row would pass too.
    EXPECT_EQ(table.Rows[1].value(2), QString());
}

TEST(PdfSnapshotMapperTest, TheSeriesOfAnOpenedMouldNameTheirChecklistsAndKeepTheirPoints)
{
    Core::Tests::SeededChecklists seed;
    auto images = std::make_shared<Core::Tests::FakeChecklistImageService>();
    auto mapper = std::make_shared<Mapping::MapperService>(seed.Translations);
    auto provider = std::make_shared<ChecklistProvider>(seed.Checklists, mapper, images, seed.Spareparts, seed.ErosionLabels,
                                                        seed.Measurements, seed.Layers, seed.Pressures);
    // Opening the mould is asynchronous and fills the provider's checklists, so it has to be
    // finished before they are mapped.
    Lumivast::Testing::WaitFor(
        provider->InitChecklistProviderForMould(mapper->Map<Core::Dashboard::Presentation::MouldViewModel>(*seed.MouldRow)));

    const QList<Snap::ChecklistSnapshot> checklists = PdfSnapshotMapper::Checklists(provider->Checklist());
    ASSERT_EQ(checklists.size(), 2);
    // Searched by type, so the test does not depend on where the hardness entry stands in its
    // checklist.
    const auto hardness = std::find_if(checklists[0].Entries.begin(), checklists[0].Entries.end(),
                                       [](const Snap::EntrySnapshot& entry) { return entry.Type == Snap::PdfEntryType::Hardness; });
    // Stops the test before the end iterator would be dereferenced below.
    ASSERT_NE(hardness, checklists[0].Entries.end());
    ASSERT_TRUE(hardness->Result && hardness->Result->Measurements);
    const auto& series = *hardness->Result->Measurements;
    // One series per hardness entry of the mould, the other checklist's one included.
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series[0].ChecklistName, std::optional<QString>(u"Vorprüfung"_s));
    EXPECT_EQ(series[1].ChecklistName, std::optional<QString>(u"Endprüfung"_s));
    // Keeps the numbers as optionals, so a value that lost its number would show up as an empty
    // one in the comparison.
    QList<std::optional<int>> points;
    for (const auto& value : series[0].Values)
        points << value.Index;
    EXPECT_EQ(points, (QList<std::optional<int>>{1, 2, 3, 4}));
    // The second value belongs to point 2; the same 42 is expected again in the second row of the
    // table.
    EXPECT_EQ(series[0].Values[1].Value, u"42"_s);

    PdfTable table;
    std::vector<MeasurementComparison> comparisons;
    PdfDocumentBuilder::PrepareMeasurementDataAndTableColumns(*hardness, table, comparisons);
    PdfDocumentBuilder::BuildMeasurementTableRows(*hardness->Result, table, comparisons);
    // The two names differ here, so neither heading needs a result id after it.
    EXPECT_EQ(table.Columns, (QStringList{u"Position"_s, u"Vorprüfung"_s, u"Endprüfung"_s}));
    // Four rows for the points 1 to 4 of the first series: the series of the other checklist
    // brings no further point.
    ASSERT_EQ(table.Rows.size(), 4);
    EXPECT_EQ(table.Rows[1].mid(0, 2), (QStringList{u"2"_s, u"42"_s}));
}

} // namespace
} // namespace Ostrel_ServiceApp::Testing
