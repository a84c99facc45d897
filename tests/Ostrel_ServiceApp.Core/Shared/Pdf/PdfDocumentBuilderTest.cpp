/*
 * Checks the layout of the checklist report by comparing text and picture rectangles with
 * positions computed by hand. A recording canvas stands in for the PDF writer and gives each
 * character a fixed width, so expected positions follow from text lengths. Rendered runs the full
 * path, layout and then painting, and its tests read the canvas. Other tests lay out a single
 * entry and read the builder's page operations directly, which hold no logo or footer. Both kinds
 * of result use page coordinates, while many expected values are written relative to the drawing
 * area.
 */
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfDocumentBuilder.h"

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfImages.h"

#include "tests/Ostrel_ServiceApp.Core/Shared/Pdf/PdfTestData.h"
#include "tests/Ostrel_ServiceApp.Core/Shared/Pdf/RecordingPdfCanvas.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/QtPrinting.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace Lumivast::Testing {
// The report needs the font database, hence a QGuiApplication (offscreen) for this executable.
std::unique_ptr<QCoreApplication> CreateTestApplication(int& argc, char** argv)
{
    return MakeOffscreenGuiApplication(argc, argv);
}
} // namespace Lumivast::Testing

namespace Ostrel_ServiceApp::Testing {
namespace {

using Core::Shared::Pdf::PdfDocumentBuilder;
using Core::Shared::Pdf::PdfDrawOp;
using Core::Shared::Pdf::PdfFontRole;
using Core::Shared::Pdf::PdfImages;
using PdfSnap::PdfEntryStatus;
using PdfSnap::PdfEntryType;

// With a page of 595 x 842 and this margin on every side, the area is 495 x 742. Expected values
// below are mostly "Origin + position in the area".
constexpr qreal Origin = 50; // the drawing area's origin on the page

// Lays out and paints one checklist on a recording canvas.
struct Rendered
{
    // Must be declared before builder, whose initialiser uses it.
    RecordingPdfCanvas canvas;
    std::unique_ptr<PdfDocumentBuilder> builder;

    explicit Rendered(const PdfSnap::ChecklistSnapshot& checklist, const PdfSnap::MouldSnapshot& mould = Mould())
        : builder(std::make_unique<PdfDocumentBuilder>(canvas))
    {
        // The date is fixed because it is printed in the footer, as 17.05.2024.
        builder->GeneratePDFForChecklist(checklist, mould, QDate(2024, 5, 17));
        builder->Paint(canvas);
    }
};

// Expected width of a text on a single line. It is not valid for text that wraps.
qreal W(const QString& text, PdfFontRole font = PdfFontRole::Text)
{
    return text.size() * RecordingPdfCanvas::CharWidth(font);
}
const qreal H = RecordingPdfCanvas::LineHeight(PdfFontRole::Text); // 17.5

// The name ends up in the middle of the footer, so the footer test depends on it.
PdfSnap::ChecklistSnapshot Checklist(QList<PdfSnap::EntrySnapshot> entries)
{
    return PdfSnap::ChecklistSnapshot{QStringLiteral("Wartung"), std::move(entries)};
}

TEST(PdfDocumentBuilderTest, MouldPageRowsStepByTheLabelHeightAndValuesFollowTheirLabels)
{
    PdfSnap::MouldSnapshot mould = Mould();
    // A value three lines long does not push the next row down.
    mould.Name = QString(120, u'x');
    // Blanks only, to show that such a value is treated like an empty one while its label is still
    // drawn.
    mould.Material = QStringLiteral("   ");
    Rendered r(Checklist({}), mould);
    ASSERT_EQ(r.canvas.Pages(), 1);

    const QStringList labels = {"Ostrel ID", "Name", "Material", "Mat.-Chargen.-Nr.", "Order/Pos",
                                "Ostrel Zeichnungs-Nr.", "Herstellungsdatum"};
    // Rows step by 17.5 + 20 = 37.5, so the labels stand at 100, 137.5, 175 and so on, down to 325
    // on the page for the seventh.
    qreal y = 50;
    for (const QString& label : labels) {
        const auto* text = r.canvas.Find(label);
        ASSERT_NE(text, nullptr) << label.toStdString();
        EXPECT_EQ(text->Rect.topLeft(), QPointF(Origin, Origin + y)) << label.toStdString();
        EXPECT_EQ(text->Font, PdfFontRole::TextBold);
        y += H + 20;
    }
    const auto* name = r.canvas.Find(mould.Name);
    ASSERT_NE(name, nullptr);
    // Second row, 50 + 50 + 37.5 = 137.5. The value starts 20 after the end of its own label, not
    // in a common column, so each row has a different x.
    EXPECT_EQ(name->Rect.topLeft(), QPointF(Origin + W("Name", PdfFontRole::TextBold) + 20, Origin + 50 + H + 20));
    EXPECT_EQ(name->Rect.height(), 3 * H);
    EXPECT_EQ(r.canvas.Find(QStringLiteral("   ")), nullptr) << "a blank value draws nothing";
    const auto* date = r.canvas.Find(QStringLiteral("03.03.2024"));
    ASSERT_NE(date, nullptr);
    // The date is the seventh row, at 325. It would stand lower if the three-line name, 52.5 high,
    // had stretched its row.
    EXPECT_EQ(date->Rect.top(), Origin + 50 + 6 * (H + 20));
}

TEST(PdfDocumentBuilderTest, EveryPageCarriesTheLogoAndAFooterWithItsNumberAndThePageCount)
{
    Rendered r(Checklist({Entry(PdfEntryType::Normal, PdfEntryStatus::Finished)}));
    // The mould page comes first and each reported entry adds at least one page, so one entry
    // gives two pages.
    ASSERT_EQ(r.canvas.Pages(), 2);
    const QString footer = QStringLiteral("Form Müller 12 - Wartung - 17.05.2024");
    for (int page = 0; page < 2; ++page) {
        const auto* number = r.canvas.Find(QStringLiteral("%1 / 2").arg(page + 1), page);
        ASSERT_NE(number, nullptr) << page;
        // The footer is placed on the page, not in the drawing area: x is 0 and y is 808, which is
        // 16 below the area's lower edge at 792.
        EXPECT_EQ(number->Rect.topLeft(), QPointF(0, 842 - 50 + 16));
        EXPECT_EQ(number->Font, PdfFontRole::Footer);
        const auto* centred = r.canvas.Find(footer, page);
        ASSERT_NE(centred, nullptr);
        // Centred on the full page width, so the middle is 297.5 whatever the text length.
        EXPECT_DOUBLE_EQ(centred->Rect.left(), 595 * 0.5 - W(footer, PdfFontRole::Footer) * 0.5);
        EXPECT_EQ(centred->Rect.top(), number->Rect.top());
        const auto images = r.canvas.ImagesOn(page);
        ASSERT_FALSE(images.isEmpty());
        // The logo comes before all other pictures of a page and touches the right page edge:
        // 406.2 + 188.8 = 595. Other tests rely on this order when they skip it.
        EXPECT_NEAR(images[0].Rect.left(), 595 - 188.8, 1e-9);
        EXPECT_NEAR(images[0].Rect.width(), 188.8, 1e-9);
        EXPECT_NEAR(images[0].Rect.height(), 37.76, 1e-9);
        EXPECT_EQ(images[0].Rect.top(), 0);
    }
    EXPECT_TRUE(r.canvas.Finished);
}

TEST(PdfDocumentBuilderTest, EntriesWithoutResultAndPdfEntriesGetNoPage)
{
    PdfSnap::EntrySnapshot noResult = Entry(PdfEntryType::Normal, PdfEntryStatus::Finished);
    noResult.Result.reset();
    Rendered r(Checklist({noResult, Entry(PdfEntryType::PDF, PdfEntryStatus::Finished),
                          Entry(PdfEntryType::Normal, PdfEntryStatus::None, QStringLiteral("Dritte"))}));
    // Only the mould page and the third entry remain. The status None does not suppress a page; a
    // missing result or the type PDF does.
    EXPECT_EQ(r.canvas.Pages(), 2);
    EXPECT_NE(r.canvas.Find(QStringLiteral("Dritte"), 1), nullptr);
}

TEST(PdfDocumentBuilderTest, EntryFrameHasHeadlineStatusDiscAndDescription)
{
    struct Case { PdfEntryStatus status; const char* image; };
    for (const Case& c : {Case{PdfEntryStatus::Finished, PdfImages::ChecklistFinished},
                          Case{PdfEntryStatus::Skipped, PdfImages::ChecklistSkipped},
                          Case{PdfEntryStatus::None, PdfImages::ChecklistNone}}) {
        // A new canvas and builder for each case, so that Pages()[0] is the page of this case.
        RecordingPdfCanvas canvas;
        PdfDocumentBuilder builder(canvas);
        builder.GeneratePageForChecklistEntry(Entry(PdfEntryType::Normal, c.status, QStringLiteral("Kopf")));
        ASSERT_EQ(builder.PageCount(), 1);
        // The operations are checked by index, so the drawing order headline, disc, description is
        // part of what this test fixes.
        const auto& ops = builder.Pages()[0];
        ASSERT_GE(ops.size(), 3u);
        EXPECT_EQ(ops[0].Text, QStringLiteral("Kopf"));
        EXPECT_EQ(ops[0].Rect.topLeft(), QPointF(Origin, Origin + 10));
        const qreal headline = W(QStringLiteral("Kopf"), PdfFontRole::Headline);
        EXPECT_EQ(ops[1].ResourceName, QString::fromLatin1(c.image));
        // The disc follows the headline's width with a gap of 20 and starts 5 above the headline's
        // top, at y 55 against 60.
        EXPECT_EQ(ops[1].Rect, QRectF(Origin + headline + 20, Origin + 5, 38, 38));
        EXPECT_EQ(ops[2].Text, QStringLiteral("Beschreibung"));
        EXPECT_EQ(ops[2].Rect.topLeft(), QPointF(Origin, Origin + 50));
    }
}

TEST(PdfDocumentBuilderTest, ADescriptionOfSeveralLinesPushesTheContentDownAndKeepsTheGapOfOneLine)
{
    // Each type with the text its content starts with.
    struct Case { PdfEntryType type; const char* first; };
    // Fills the result for several types at once, so the same entry can be laid out as any of them
    // and only the type decides what is drawn.
    const auto entry = [](PdfEntryType type, const QString& description) {
        PdfSnap::EntrySnapshot e = Entry(type, PdfEntryStatus::Finished);
        e.Text = description;
        e.Result->Text = QStringLiteral("Befund");
        e.Result->ErosionLabels = {{QStringLiteral("Oben"), true}};
        e.Result->Pressure = PdfSnap::PressureSnapshot{};
        PdfSnap::LayerSnapshot layer;
        layer.LabelDropdownLeft = QStringLiteral("Links");
        layer.SelectedDropdownLeft = PdfSnap::LayerDropdownSnapshot{QStringLiteral("Oben"), false};
        e.Result->Layer = layer;
        e.Result->Measurements = QList<PdfSnap::MeasurementSeriesSnapshot>{};
        return e;
    };
    // Three lines on the 395-pt wrap width.
    const QString longText = QString(QStringLiteral("Kupferplatte pruefen ")).repeated(7);
    // Lays out one entry and returns the bottom of its description and the top of its first
    // content text, both in page coordinates.
    const auto top = [&](PdfEntryType type, const QString& description, const QString& first) {
        RecordingPdfCanvas canvas;
        PdfDocumentBuilder builder(canvas);
        builder.GeneratePageForChecklistEntry(entry(type, description));
        qreal descriptionBottom = -1;
        qreal firstTop = -1;
        for (const auto& op : builder.Pages()[0]) {
            if (op.Text == description)
                descriptionBottom = op.Rect.bottom();
            // Takes the first hit only, because the same text may occur again further down the
            // page. The start value -1 remains if nothing matches and fails the check below.
            if (op.Text == first && firstTop < 0)
                firstTop = op.Rect.top();
        }
        EXPECT_GE(firstTop, 0) << first.toStdString();
        return std::pair{descriptionBottom, firstTop};
    };
    for (const Case& c : {Case{PdfEntryType::Normal, "Befund"}, Case{PdfEntryType::Spareparts, "Position"},
                          Case{PdfEntryType::Hardness, "Position"}, Case{PdfEntryType::Erosion, "Oben"},
                          Case{PdfEntryType::Pressure, "Prüfmedium:"}, Case{PdfEntryType::Layer, "Links"}}) {
        const QString first = QString::fromUtf8(c.first);
        const auto [oneLineBottom, oneLineTop] = top(c.type, QStringLiteral("Kurz"), first);
        // One line ends at 50 + 50 + 17.5 = 117.5 and three lines end at 152.5, so the content has
        // to move down by 35 as well.
        EXPECT_NEAR(oneLineBottom, Origin + 50 + H, 1e-9);
        const auto [longBottom, longTop] = top(c.type, longText, first);
        EXPECT_NEAR(longBottom, Origin + 50 + 3 * H, 1e-9) << "three lines";
        // Compares gaps, not positions, since the first text stands at a different height for some
        // types. For erosion it is 150 - 117.5 = 32.5 with one line, and the long description must
        // leave the same 32.5.
        EXPECT_NEAR(longTop - longBottom, oneLineTop - oneLineBottom, 1e-9) << first.toStdString();
    }
}

TEST(PdfDocumentBuilderTest, NormalEntryPhotosFourToARowBelowTheTextAndOnToTheNextPage)
{
    // Five photos, one more than fits in a row, so the last one has to wrap.
    PdfSnap::EntrySnapshot entry = Entry(PdfEntryType::Normal, PdfEntryStatus::Finished);
    for (int i = 0; i < 5; ++i)
        entry.Result->Images.append(Photo(400, 300));
    {
        Rendered r(Checklist({entry}));
        const auto photos = r.canvas.ImagesOn(1).mid(2); // after the logo and the status disc
        ASSERT_EQ(photos.size(), 5);
        // A quarter of the 395 wrap width, 98.75. A 400 x 300 photo is then 74.0625 high, which
        // puts the fifth at 150 + 74.0625 on the page.
        const qreal width = 395.0 / 4;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(photos[i].Rect, QRectF(Origin + i * width, Origin + 100, width, width * 0.75)) << i;
        EXPECT_EQ(photos[4].Rect.topLeft(), QPointF(Origin, Origin + 100 + width * 0.75));
        // Photos are embedded at no more than two pixels per point of their printed size.
        EXPECT_LE(photos[0].Pixels.width(), qCeil(width * 2));
    }
    // Forty portrait photos (98.75 x 131.7 each): five rows fit the 742-pt area below y 100+text,
    // the rest continue on new pages.
    entry.Result->Text = QStringLiteral("Befund");
    entry.Result->Images.clear();
    // Ten rows of about 131.7. With the text above them the first page has room for at most four
    // rows, a full area of 742 takes five (658.3), and the last row needs a third page. With the
    // mould page that makes four.
    for (int i = 0; i < 40; ++i)
        entry.Result->Images.append(Photo(30, 40, "PNG"));
    Rendered r(Checklist({entry}));
    EXPECT_EQ(r.canvas.Pages(), 4);
    qreal lowest = 0;
    for (const auto& image : r.canvas.Images)
        lowest = std::max(lowest, image.Rect.bottom());
    // No picture may reach below the area into the footer, which starts at 808.
    EXPECT_LE(lowest, 842 - 50);
    // A continued page has no headline or status disc, so index 0 is the logo and index 1 already
    // the first photo.
    const auto continued = r.canvas.ImagesOn(2);
    ASSERT_GE(continued.size(), 2);
    EXPECT_EQ(continued[1].Rect.top(), Origin) << "a continued grid starts at the top of the area";
    // Pages added by the overflow count in the footer too, so the total must be known before any
    // footer text is made.
    EXPECT_NE(r.canvas.Find(QStringLiteral("3 / 4"), 2), nullptr);
}

TEST(PdfDocumentBuilderTest, ErosionLabelsStepDownWithTheirSwitchesThenTextAndPhotos)
{
    // The middle label is empty on purpose: it still gets a switch but takes less height than a
    // row with text.
    PdfSnap::EntrySnapshot entry = Entry(PdfEntryType::Erosion, PdfEntryStatus::Finished);
    entry.Result->ErosionLabels = {{QStringLiteral("Oben"), true}, {QString(), false},
                                   {QStringLiteral("Unten links"), false}};
    entry.Result->Text = QStringLiteral("Erodiert");
    RecordingPdfCanvas canvas;
    PdfDocumentBuilder builder(canvas);
    builder.GeneratePageForChecklistEntry(entry);
    const auto& ops = builder.Pages()[0];
    // A missing text gives an empty rectangle at 0, 0, which no expected position equals, so the
    // comparison fails on its own.
    const auto find = [&ops](const QString& text) -> QRectF {
        for (const auto& op : ops)
            if (op.Text == text)
                return op.Rect;
        return {};
    };
    // Collected in drawing order, so the index of a switch is the index of its label.
    std::vector<QRectF> switches;
    for (const auto& op : ops)
        if (op.ResourceName.startsWith(QLatin1String("Ostrel_ServiceApp.UWP.Assets.erosion")))
            switches.push_back(op.Rect);
    ASSERT_EQ(switches.size(), 3u);
    EXPECT_EQ(find(QStringLiteral("Oben")).topLeft(), QPointF(Origin, Origin + 100));
    EXPECT_EQ(switches[0], QRectF(Origin + W("Oben") + 20, Origin + 100, 35.2, 16));
    // A blank label moves by 20 only; its switch stands at x 20.
    EXPECT_EQ(switches[1].topLeft(), QPointF(Origin + 20, Origin + 100 + H + 20));
    // Rows in the area: 100, then 137.5 after a full step of 37.5, then 157.5 after the blank
    // label's 20.
    EXPECT_EQ(find(QStringLiteral("Unten links")).top(), Origin + 100 + H + 40);
    // The last label has text again and takes a full step: 157.5 + 37.5 = 195.
    EXPECT_EQ(find(QStringLiteral("Erodiert")).top(), Origin + 100 + 2 * (H + 20) + 20);
}

TEST(PdfDocumentBuilderTest, PressureFormPlacesBoxesAndUnitsAfterTheirTexts)
{
    PdfSnap::EntrySnapshot entry = Entry(PdfEntryType::Pressure, PdfEntryStatus::Finished);
    // Water is chosen, the pressure has no value, the holding time is 15 and the temperature 22;
    // of the last two boxes only the first is ticked.
    entry.Result->Pressure = PdfSnap::PressureSnapshot{true, std::nullopt, 15, 22, true, false};
    RecordingPdfCanvas canvas;
    PdfDocumentBuilder builder(canvas);
    builder.GeneratePageForChecklistEntry(entry);
    const auto& ops = builder.Pages()[0];
    // Shifts the rectangles back by the origin, so everything below is in area coordinates. The
    // match is exact and the first hit wins.
    const auto text = [&ops](const QString& value) -> QRectF {
        for (const auto& op : ops)
            if (op.Text == value)
                return op.Rect.translated(-Origin, -Origin);
        ADD_FAILURE() << value.toStdString();
        return {};
    };
    std::vector<std::pair<QString, QRectF>> boxes;
    for (const auto& op : ops)
        if (op.ResourceName.contains(QLatin1String("checkbox")))
            boxes.emplace_back(op.ResourceName, op.Rect.translated(-Origin, -Origin));
    // In drawing order: air, water, then the two boxes below the result.
    ASSERT_EQ(boxes.size(), 4u);

    const qreal airX = W("Prüfmedium:", PdfFontRole::TextBold) + 20;
    EXPECT_EQ(text("Luft").topLeft(), QPointF(airX, 100));
    EXPECT_EQ(boxes[0].first, QString::fromLatin1(PdfImages::CheckboxFalse)) << "water: the air box is empty";
    // A box stands 5 after its text and 1 above it, hence 99 beside text at 100.
    EXPECT_EQ(boxes[0].second.topLeft(), QPointF(airX + W("Luft") + 5, 99));
    EXPECT_EQ(text("Wasser").left(), airX + W("Luft") + 40);
    EXPECT_EQ(boxes[1].first, QString::fromLatin1(PdfImages::CheckboxTrue));
    EXPECT_EQ(boxes[1].second.topLeft(), QPointF(airX + W("Luft") + 40 + W("Wasser") + 5, 99));

    // Without a value the unit stands 40 after the label.
    const qreal pressureY = 100 + 20 + 20;
    EXPECT_EQ(text("Prüfdruck:").top(), pressureY);
    // The 40 is the gap of 20 on each side of a value of width zero; the row with "15" shows the
    // same rule with a value.
    EXPECT_EQ(text("bar").topLeft(), QPointF(W("Prüfdruck:", PdfFontRole::TextBold) + 40, pressureY));
    EXPECT_EQ(text("15").left(), W("Haltezeit:", PdfFontRole::TextBold) + 20);
    EXPECT_EQ(text("min").left(), W("Haltezeit:", PdfFontRole::TextBold) + 20 + W("15") + 20);
    EXPECT_EQ(text("°C").top(), pressureY + 2 * (H + 20));
    const qreal resultY = pressureY + 3 * (H + 20);
    EXPECT_EQ(text("Prüfergebnis:").top(), resultY);
    const qreal dropY = resultY + H + 20;
    EXPECT_EQ(boxes[2].first, QString::fromLatin1(PdfImages::CheckboxTrue));
    EXPECT_EQ(boxes[2].second.topLeft(), QPointF(W("Kein Druckabfall festgestellt") + 25, dropY - 1));
    EXPECT_EQ(boxes[3].first, QString::fromLatin1(PdfImages::CheckboxFalse));
    // The second line lies a fixed 40 below the first: 290 and 330, so its box is at 329.
    EXPECT_EQ(boxes[3].second.top(), dropY + 20 + 20 - 1);
}

TEST(PdfDocumentBuilderTest, LayerColumnsAndWhereTheReferencePictureStarts)
{
    // The flags set which side has a choice and whether the left choice allows a right side at
    // all. With shortRight the second right label is blank, so the right column ends higher.
    const auto layerEntry = [](bool left, bool hasRight, bool right, bool shortRight) {
        PdfSnap::EntrySnapshot entry = Entry(PdfEntryType::Layer, PdfEntryStatus::Finished);
        entry.Image = Photo(100, 200, "PNG");
        PdfSnap::LayerSnapshot layer;
        layer.LabelDropdownLeft = QStringLiteral("Schicht links");
        layer.LabelDropdownRight = QStringLiteral("Schicht rechts");
        layer.LabelInputLeft = {QStringLiteral("L0"), QStringLiteral("L1"), QStringLiteral("L2")};
        layer.LabelInputRight = {QStringLiteral("R0"), shortRight ? QString() : QStringLiteral("R1"), QString()};
        layer.ValueLeft = {2.5, std::nullopt, 10.0};
        layer.ValueRight = {1.25, std::nullopt, std::nullopt};
        if (left)
            layer.SelectedDropdownLeft = PdfSnap::LayerDropdownSnapshot{QStringLiteral("Gips"), hasRight};
        if (right)
            layer.SelectedDropdownRight = PdfSnap::LayerDropdownSnapshot{QStringLiteral("Harz"), false};
        entry.Result->Layer = layer;
        return entry;
    };
    struct Case
    {
        const char* name;
        bool left, hasRight, right, shortRight;
        qreal pictureY;
        bool rightDrawn;
    };
    // An input with a value takes two lines plus 20 (55), one without a value only 37.5. From the
    // start 100 + 35 + 20 this gives 155 + 110 + 37.5 = 302.5.
    const qreal leftEnd = 100 + 2 * H + 20 + 2 * (2 * H + 20) + (H + 20); // L1 has no value
    // A blank label without a value takes 20, so the column ends at 155 + 55 + 20 + 20 = 250.
    const qreal rightEnd = 100 + 2 * H + 20 + (2 * H + 20) + 20 + 20;     // R1, R2 blank, no values
    // The right side needs all three: a left choice, that choice allowing a right side, and a
    // right choice. When both columns are drawn the right one sets the picture's start, even
    // though 250 lies above the left column's end at 302.5.
    for (const Case& c : {Case{"no left choice", false, true, true, false, 100, false},
                          Case{"left without right side", true, false, true, false, leftEnd, false},
                          Case{"right side not chosen", true, true, false, false, leftEnd, false},
                          Case{"shorter right column decides", true, true, true, true, rightEnd, true}}) {
        RecordingPdfCanvas canvas;
        PdfDocumentBuilder builder(canvas);
        builder.GeneratePageForChecklistEntry(layerEntry(c.left, c.hasRight, c.right, c.shortRight));
        const auto& ops = builder.Pages()[0];
        // Points into the builder's page, so the builder must not be changed while it is used.
        const PdfDrawOp* picture = nullptr;
        bool rightDrawn = false;
        bool anyLayerText = false;
        for (const auto& op : ops) {
            if (op.Photo)
                picture = &op;
            if (op.Text == QLatin1String("Harz")) {
                rightDrawn = true;
                // Half of the area's width of 495.
                EXPECT_EQ(op.Rect.left(), Origin + 247.5) << c.name;
            }
            if (op.Text == QLatin1String("2,5"))
                anyLayerText = true;
        }
        ASSERT_NE(picture, nullptr) << c.name;
        EXPECT_DOUBLE_EQ(picture->Rect.top(), Origin + c.pictureY) << c.name;
        // The picture takes the height left after a reserve of 180, for example 842 - 250 - 180 =
        // 412.
        EXPECT_DOUBLE_EQ(picture->Rect.height(), 842 - c.pictureY - 180) << c.name;
        EXPECT_EQ(rightDrawn, c.rightDrawn) << c.name;
        EXPECT_EQ(anyLayerText, c.left) << c.name << ": numbers print with a decimal comma";
    }
}

TEST(PdfDocumentBuilderTest, ASinglePictureThatWouldBeTooLowStartsANewPageAndNeverLeavesTheArea)
{
    RecordingPdfCanvas canvas;
    PdfDocumentBuilder builder(canvas);
    // DrawImage needs a current page when called directly; the count of 2 below includes this one.
    builder.AddPage();
    // 842 - 600 - 180 = 62: too low, so the picture goes to the next page at full height.
    EXPECT_DOUBLE_EQ(builder.DrawImage(0, 600, Photo(50, 100, "PNG")), 842 - 180);
    EXPECT_EQ(builder.PageCount(), 2);
    // A wide picture is limited to the area's width.
    const qreal bottom = builder.DrawImage(0, 0, Photo(400, 100, "PNG"));
    // At full height it would be 2648 wide, so the width of 495 decides and the height becomes
    // 123.75.
    EXPECT_DOUBLE_EQ(bottom, 495.0 / 4);
}

TEST(PdfDocumentBuilderTest, NumbersUseTheGermanDefaultTextForm)
{
    EXPECT_EQ(PdfDocumentBuilder::FormatNumber(2.5), QStringLiteral("2,5"));
    // A float has to be formatted as a float. Widened to double first, 2.1f would show its
    // rounding error as 2,0999999.
    EXPECT_EQ(PdfDocumentBuilder::FormatNumber(2.1f), QStringLiteral("2,1"));
    // Neither an exponent nor a thousands separator may appear.
    EXPECT_EQ(PdfDocumentBuilder::FormatNumber(100000.0), QStringLiteral("100000"));
    EXPECT_EQ(PdfDocumentBuilder::FormatNumber(12000), QStringLiteral("12000"));
    EXPECT_EQ(PdfDocumentBuilder::FormatNumber(-3), QStringLiteral("-3"));
}

} // namespace
} // namespace Ostrel_ServiceApp::Testing
