/*
 * Checks how the PDF report turns spare parts and measurement series into tables, and how those
 * tables are sized, drawn and split over pages. The cell tests compare columns and rows straight
 * from the builder's static functions. The layout tests build a page or draw a table first, then
 * call Paint and read positions back from a RecordingPdfCanvas. That canvas has fixed character
 * and line sizes, so the expected coordinates can be worked out by hand.
 */
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfDocumentBuilder.h"

#include "tests/Ostrel_ServiceApp.Core/Shared/Pdf/PdfTestData.h"
#include "tests/Ostrel_ServiceApp.Core/Shared/Pdf/RecordingPdfCanvas.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

namespace Ostrel_ServiceApp::Testing {
namespace {

using Core::Shared::Pdf::MeasurementComparison;
using Core::Shared::Pdf::PdfDocumentBuilder;
using Core::Shared::Pdf::PdfFontRole;
using Core::Shared::Pdf::PdfTable;
using PdfSnap::PdfEntryStatus;
using PdfSnap::PdfEntryType;

// The default id is the same for every series, so a test whose column titles must differ by id has
// to pass one itself.
PdfSnap::MeasurementSeriesSnapshot Series(std::optional<QString> checklist, QList<std::pair<std::optional<int>, QString>> values,
                                          const char* id = "00000000-0000-0000-0000-0000000000a1")
{
    PdfSnap::MeasurementSeriesSnapshot series;
    series.ChecklistResultId = QUuid::fromString(QLatin1String(id));
    series.ChecklistName = std::move(checklist);
    for (const auto& [index, value] : values)
        series.Values.append(PdfSnap::MeasurementValueSnapshot{index, value});
    return series;
}

// The first builder call fills both the columns and the comparisons, and the second reads them to
// make the rows, so their order is fixed. The entry must carry a result, because it is
// dereferenced without a check.
PdfTable MeasurementTable(const PdfSnap::EntrySnapshot& entry)
{
    PdfTable table;
    std::vector<MeasurementComparison> comparisons;
    PdfDocumentBuilder::PrepareMeasurementDataAndTableColumns(entry, table, comparisons);
    PdfDocumentBuilder::BuildMeasurementTableRows(*entry.Result, table, comparisons);
    return table;
}

TEST(PdfTablesTest, SparepartTableListsOnlyRecordedPartsWithEmptyCellsForMissingNumbers)
{
    PdfSnap::ResultSnapshot result;
    PdfSnap::SparepartSnapshot recorded;
    recorded.HasResult = true;
    recorded.Index = 3;
    recorded.Description = QStringLiteral("Dichtung");
    recorded.PartNr = 42;
    // The copy differs only in HasResult and Index, so a row starting with "4" would show that an
    // unrecorded part slipped in.
    PdfSnap::SparepartSnapshot listedOnly = recorded;
    listedOnly.HasResult = false;
    listedOnly.Index = 4;
    // The unrecorded part comes first, so taking just the first element would not pass.
    result.FilteredSpareparts = {listedOnly, recorded};

    const PdfTable table = PdfDocumentBuilder::SparepartTable(result);
    EXPECT_EQ(table.Columns, (QStringList{"Position", "Beschreibung", "Material Nr.", "Material", "Dimension", "Din",
                                          "Zeichnung", "Part Nr.", "Part", "Hersteller", "Anzahl"}));
    ASSERT_EQ(table.Rows.size(), 1);
    // Index 3 fills "Position" and PartNr 42 lands in the eighth column, "Part Nr."; the fields
    // never set above give empty cells, not zeros.
    EXPECT_EQ(table.Rows[0], (QStringList{"3", "Dichtung", "", "", "", "", "", "42", "", "", ""}));

    result.FilteredSpareparts = {listedOnly};
    EXPECT_TRUE(PdfDocumentBuilder::SparepartTable(result).Rows.isEmpty()) << "the header row only";
}

TEST(PdfTablesTest, MeasurementRowsFollowFirstAppearanceAndColumnsNameTheirChecklists)
{
    struct Case
    {
        const char* name;
        QList<PdfSnap::MeasurementSeriesSnapshot> series;
        QStringList columns;
        QList<QStringList> rows;
    };
    // In the first case points 1 to 3 come from "Eingang" and point 4 first appears in "Ausgang",
    // so its row goes last with an empty "Eingang" cell. In the third case the id is given in
    // capitals but expected in lower case, since QUuid keeps the value and not its spelling.
    const std::vector<Case> cases = {
        {"overlapping points",
         {Series(QStringLiteral("Eingang"), {{1, "10"}, {2, "11"}, {3, "12"}}),
          Series(QStringLiteral("Ausgang"), {{2, "21"}, {3, "22"}, {4, "23"}})},
         {"Position", "Eingang", "Ausgang"},
         {{"1", "10", ""}, {"2", "11", "21"}, {"3", "12", "22"}, {"4", "", "23"}}},
        {"points not sorted, a value without point left out",
         {Series(QStringLiteral("A"), {{5, "x"}, {std::nullopt, "lost"}, {1, "y"}})},
         {"Position", "A"},
         {{"5", "x"}, {"1", "y"}}},
        {"same checklist name twice",
         {Series(QStringLiteral("Wartung"), {{1, "1"}}),
          Series(QStringLiteral("Wartung"), {{1, "2"}}, "0ABCDEF0-0000-0000-0000-0000000000B2")},
         {"Position", "Wartung", "Wartung 0abcdef0-0000-0000-0000-0000000000b2"},
         {{"1", "1", "2"}}},
        {"a checklist named like the first column",
         {Series(QStringLiteral("Position"), {{1, "1"}})},
         {"Position", "Position 00000000-0000-0000-0000-0000000000a1"},
         {{"1", "1"}}},
        {"a series without checklist keeps its column, named by its result id",
         {Series(std::nullopt, {{1, "7"}}), Series(QStringLiteral("B"), {{1, "8"}})},
         {"Position", "00000000-0000-0000-0000-0000000000a1", "B"},
         {{"1", "7", "8"}}},
    };
    for (const Case& c : cases) {
        // A fresh entry for each case keeps the series of one case out of the next.
        PdfSnap::EntrySnapshot entry = Entry(PdfEntryType::Hardness, PdfEntryStatus::Finished);
        entry.Result->Measurements = c.series;
        const PdfTable table = MeasurementTable(entry);
        EXPECT_EQ(table.Columns, c.columns) << c.name;
        EXPECT_EQ(table.Rows, c.rows) << c.name;
    }

    // The entry has a result but no series, so the position column is all that is left.
    PdfSnap::EntrySnapshot none = Entry(PdfEntryType::BoardThickness, PdfEntryStatus::Finished);
    const PdfTable position = MeasurementTable(none);
    EXPECT_EQ(position.Columns, QStringList{"Position"});
    EXPECT_TRUE(position.Rows.isEmpty());
}

TEST(PdfTablesTest, SevenSeriesAreSideBySide)
{
    PdfSnap::EntrySnapshot entry = Entry(PdfEntryType::Hardness, PdfEntryStatus::Finished);
    // All seven series share the default id and the single point 1, so they must give seven
    // columns and one row of eight cells.
    QList<PdfSnap::MeasurementSeriesSnapshot> series;
    for (int i = 0; i < 7; ++i)
        series.append(Series(QStringLiteral("C%1").arg(i), {{1, QString::number(i)}}));
    entry.Result->Measurements = series;
    const PdfTable table = MeasurementTable(entry);
    ASSERT_EQ(table.Columns.size(), 8);
    EXPECT_EQ(table.Rows, (QList<QStringList>{{"1", "0", "1", "2", "3", "4", "5", "6"}}));

    RecordingPdfCanvas canvas;
    PdfDocumentBuilder builder(canvas);
    builder.GeneratePageForChecklistEntry(entry);
    builder.Paint(canvas);
    // "C6" is the title of the last column; finding it shows that the drawn table was not cut off
    // on the right.
    EXPECT_NE(canvas.Find(QStringLiteral("C6")), nullptr);
}

TEST(PdfTablesTest, TableSpansTheAreaAndFlowsOntoNewPagesWithItsHeaderAndThePictureBelow)
{
    PdfSnap::EntrySnapshot entry = Entry(PdfEntryType::Hardness, PdfEntryStatus::Finished);
    QList<std::pair<std::optional<int>, QString>> values;
    // The values end in ",5", so no value cell reads the same as a position cell, and looking up
    // "1" or "38" finds the position column.
    for (int i = 1; i <= 50; ++i)
        values.append({i, QStringLiteral("%1,5").arg(i)});
    entry.Result->Measurements = QList{Series(QStringLiteral("Härte"), values)};
    // The picture is twice as high as wide, so in this layout its height is the side that reaches
    // the limit.
    entry.Image = Photo(100, 200, "PNG");

    RecordingPdfCanvas canvas;
    PdfDocumentBuilder builder(canvas);
    builder.GeneratePageForChecklistEntry(entry);
    builder.Paint(canvas);

    // Row height: one 9-pt line (11.25) and 3 of padding above and below.
    const qreal row = RecordingPdfCanvas::LineHeight(PdfFontRole::Table) + 6;
    const auto* header = canvas.Find(QStringLiteral("Härte"), 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Font, PdfFontRole::TableBold);
    const auto* first = canvas.Find(QStringLiteral("1"), 0);
    ASSERT_NE(first, nullptr);
    // The first value row lies one header row below the table's top: 50 + 80 + 17.25 + 3 = 150.25.
    // The 3 is the cell padding.
    EXPECT_EQ(first->Rect.topLeft(), QPointF(50 + 3, 50 + 80 + row + 3));
    // (742 - 80) / 17.25 = 38 rows including the header: 37 values on the entry's page.
    EXPECT_NE(canvas.Find(QStringLiteral("37"), 0), nullptr);
    // This search covers all pages and returns the first match, so the page check below also
    // proves that 38 was not drawn on the first page.
    const auto* continued = canvas.Find(QStringLiteral("38"));
    ASSERT_NE(continued, nullptr);
    EXPECT_EQ(continued->Page, 1);
    // An exact comparison works because 17.25 has an exact binary form: 50 + 17.25 + 3 = 70.25.
    EXPECT_EQ(continued->Rect.top(), 50 + row + 3);
    EXPECT_NE(canvas.Find(QStringLiteral("Härte"), 1), nullptr) << "the header row repeats";
    EXPECT_EQ(canvas.Pages(), 2);

    // The grid spans the area's width.
    qreal right = 0;
    for (const auto& line : canvas.Lines)
        right = std::max(right, std::max(line.From.x(), line.To.x()));
    EXPECT_NEAR(right, 50 + 495, 1e-6);

    // The reference picture stands 20 below the table's end on the table's last page.
    const auto images = canvas.ImagesOn(1);
    ASSERT_EQ(images.size(), 1); // no header band outside a whole document
    // The second page holds the repeated header and the 13 values 38 to 50, so the table ends at
    // 14 * 17.25 = 241.5 below the area's top, and the picture starts at 50 + 241.5 + 20 = 311.5.
    const qreal tableEnd = row + (50 - 37) * row;
    EXPECT_NEAR(images[0].Rect.top(), 50 + tableEnd + 20, 1e-6);
    EXPECT_NEAR(images[0].Rect.height(), 842 - (tableEnd + 20) - 180, 1e-6);
}

TEST(PdfTablesTest, ColumnWidthsFollowTheContentAndAlwaysFillTheWidth)
{
    RecordingPdfCanvas canvas;
    const PdfDocumentBuilder builder(canvas);
    // The bold titles need 5.4 and 21.6 plus padding, far less than 495, so the columns have to
    // grow to fill the width.
    PdfTable narrow{{"A", "BBBB"}, {{"1", "2"}}};
    const auto roomy = builder.TableColumnWidths(narrow, 495);
    EXPECT_NEAR(roomy[0] + roomy[1], 495, 1e-9);
    EXPECT_LT(roomy[0], roomy[1]);

    // At 4.5 per character the long cells need 900 and 450, which together exceed 495, so these
    // two columns have to shrink.
    PdfTable wide{{"A", "B", "C"}, {{QString(200, u'x'), "1", QString(100, u'y')}}};
    const auto squeezed = builder.TableColumnWidths(wide, 495);
    EXPECT_NEAR(squeezed[0] + squeezed[1] + squeezed[2], 495, 1e-9);
    // The bold title "B" sets this width, not the cell "1": 5.4 against 4.5, plus 3 of padding on
    // each side, gives 11.4.
    EXPECT_NEAR(squeezed[1], 9 * 0.6 + 6, 1e-9) << "a narrow column keeps its natural width";
    EXPECT_GT(squeezed[0], squeezed[2]);
}

TEST(PdfTablesTest, ATableTooWideForItsTextsBreaksThemBetweenWordsOnly)
{
    // Nine columns of long texts: the columns have to give, but every word still fits its column.
    const PdfTable table{
        {"Position", "Beschreibung", "Material", "Dimension", "Zeichnung", "Hersteller", "Anzahl", "Din", "Part"},
        {{"1 von 12 Positionen",
          "Kupferplatte der Breitseite mit Kühlkanälen und Bohrungen für die Thermofühler, vor dem Einbau prüfen",
          "CuAg 0,1 hart gewalzt", "1950 x 220 x 40 mm", "Z-4711 Blatt 2 von 3", "Ostrel Kokillenbau Süd",
          "2 Stück je Seite", "DIN 912 / ISO 4762", "Teil 12 von 40"}}};
    RecordingPdfCanvas canvas;
    PdfDocumentBuilder builder(canvas);
    builder.DrawTable(0, 80, table);
    builder.Paint(canvas);

    int cells = 0;
    for (const auto& text : canvas.Texts) {
        if (text.Font != PdfFontRole::Table && text.Font != PdfFontRole::TableBold)
            continue; // the footer
        ++cells;
        // A cell must be at least as wide as its longest word. The bold title "Beschreibung" has
        // 12 characters of 5.4, so its cell needs 64.8. The small tolerance below absorbs
        // rounding.
        qreal widest = 0;
        for (const QString& word : text.Value.split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, word.size() * RecordingPdfCanvas::CharWidth(text.Font));
        EXPECT_GE(text.Rect.width() + 1e-9, widest) << text.Value.toStdString() << " breaks inside a word";
    }
    // Nine columns in two rows give 18 texts; without this count the loop would also pass if no
    // cell had been drawn.
    EXPECT_EQ(cells, 18) << "the header row and one row";
    const auto widths = builder.TableColumnWidths(table, 495);
    qreal total = 0;
    for (const qreal width : widths)
        total += width;
    EXPECT_NEAR(total, 495, 1e-9) << "the table still spans the area";
    EXPECT_GT(widths[1], widths[0]) << "the longest texts get the most room";
}

} // namespace
} // namespace Ostrel_ServiceApp::Testing
