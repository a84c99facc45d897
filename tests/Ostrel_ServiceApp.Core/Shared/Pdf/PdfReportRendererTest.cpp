/*
 * Tests the renderer that turns a mould and its checklists into named PDF documents. Two groups
 * check the rules on their own: which checklists get a document, and how a file name is formed.
 * The others render real PDFs with a fixed clock, then read the pages and text back with Poppler
 * or check what remains after a failure.
 */
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfReportRenderer.h"

#include "tests/Ostrel_ServiceApp.Core/Shared/Pdf/PdfTestData.h"
#include "tests/Ostrel_ServiceApp.Core/Shared/Pdf/Poppler.h"
#include "tests/support/QtPrinting.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Ostrel_ServiceApp::Testing {
namespace {

using Core::Shared::Pdf::PdfReport;
using Core::Shared::Pdf::PdfReportRenderer;
using PdfSnap::PdfEntryStatus;
using PdfSnap::PdfEntryType;

// Month, day, minute and second have one digit each, so the expected names also show that they are
// padded with zeros.
const QDateTime Now(QDate(2024, 3, 3), QTime(14, 5, 9));

// The clock is passed in as a function, so file names and the footer date do not depend on the day
// the test runs.
PdfReportRenderer FixedClock()
{
    return PdfReportRenderer([] { return Now; });
}

PdfSnap::ChecklistSnapshot Named(const QString& name, QList<PdfSnap::EntrySnapshot> entries)
{
    return PdfSnap::ChecklistSnapshot{name, std::move(entries)};
}

TEST(PdfReportRendererTest, WhichChecklistsGetADocument)
{
    // An entry with no result at all, as opposed to a result with the status None.
    PdfSnap::EntrySnapshot noResult = Entry(PdfEntryType::Normal, PdfEntryStatus::None);
    noResult.Result.reset();
    struct Case
    {
        const char* name;
        PdfSnap::ChecklistSnapshot checklist;
        bool reported;
    };
    // One entry that is finished, skipped or without a result is enough. In the last case the
    // document is made although the builder gives such an entry no page of its own.
    for (const Case& c : {
             Case{"no entries", Named("A", {}), false},
             Case{"every result None", Named("B", {Entry(PdfEntryType::Normal, PdfEntryStatus::None),
                                                   Entry(PdfEntryType::Layer, PdfEntryStatus::None)}), false},
             Case{"one finished", Named("C", {Entry(PdfEntryType::Normal, PdfEntryStatus::None),
                                              Entry(PdfEntryType::Normal, PdfEntryStatus::Finished)}), true},
             Case{"one skipped", Named("D", {Entry(PdfEntryType::Normal, PdfEntryStatus::Skipped)}), true},
             Case{"a missing result counts as reported", Named("E", {noResult}), true},
         })
        EXPECT_EQ(PdfReportRenderer::IsReported(c.checklist), c.reported) << c.name;
}

TEST(PdfReportRendererTest, FileNamesAreTrimmedAndAlwaysOneSafeComponent)
{
    struct Case
    {
        const char* mould;
        const char* checklist;
        const char* expected;
    };
    // Each forbidden character becomes one underscore, so lengths are kept: the five characters
    // after z give five underscores. Dots stay inside a longer name, but a name of dots only is
    // replaced completely: separator, two, separator, one makes the five underscores of the third
    // case.
    for (const Case& c : {
             Case{"  M 12 ", " Wartung\t", "2024-03-03-14-05-09_M 12_Wartung.pdf"},
             Case{"../../etc", "passwd", "2024-03-03-14-05-09_.._.._etc_passwd.pdf"},
             Case{"..", ".", "2024-03-03-14-05-09_____.pdf"},
             Case{"a\\b/c", "x<y>z:\"|?*", "2024-03-03-14-05-09_a_b_c_x_y_z_____.pdf"},
             Case{"Form\x01\nNeu", "Prüfung", "2024-03-03-14-05-09_Form__Neu_Prüfung.pdf"},
         }) {
        PdfSnap::MouldSnapshot mould = Mould();
        mould.Name = QString::fromUtf8(c.mould);
        const auto name = PdfReportRenderer::CreateFileName(mould, Named(QString::fromUtf8(c.checklist), {}), Now);
        EXPECT_EQ(name, QString::fromUtf8(c.expected)) << c.mould;
        // Holds for every case independently of the expected text: a separator would turn the name
        // into a path.
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(u'\0')));
    }
}

TEST(PdfReportRendererTest, RealDocumentsHaveTheirPagesAndGermanTextsIntact)
{
    PdfSnap::EntrySnapshot pressure = Entry(PdfEntryType::Pressure, PdfEntryStatus::Finished,
                                            QStringLiteral("Drucktest Kühlkanäle"));
    // The value is a float, and "2,5" is looked for in the text below.
    pressure.Result->Pressure = PdfSnap::PressureSnapshot{false, 2.5f, 15, 22, true, true};
    PdfSnap::EntrySnapshot normal = Entry(PdfEntryType::Normal, PdfEntryStatus::Skipped, QStringLiteral("Sichtprüfung"));
    normal.Result->Text = QStringLiteral("Oberfläche glatt, keine Risse; Maß größer als erwartet.");
    normal.Result->Images = {Photo(640, 480), Photo(480, 640)};
    PdfSnap::EntrySnapshot pdfEntry = Entry(PdfEntryType::PDF, PdfEntryStatus::Finished, QStringLiteral("Anhang"));

    const PdfReport report = FixedClock().Render(
        Mould(), {Named(QStringLiteral("Leer"), {Entry(PdfEntryType::Normal, PdfEntryStatus::None)}),
                  Named(QStringLiteral("Wartung"), {pressure, pdfEntry, normal})});
    ASSERT_FALSE(report.Incomplete) << report.Reason.toStdString();
    // "Leer" has only a result with the status None and is left out without making the report
    // incomplete.
    ASSERT_EQ(report.Documents.size(), 1);
    EXPECT_EQ(report.Documents[0].FileName, QStringLiteral("2024-03-03-14-05-09_Form Müller 12_Wartung.pdf"));
    const QByteArray& pdf = report.Documents[0].Bytes;
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // The mould page, the pressure entry and the normal entry with both photos on one page.
    EXPECT_EQ(PageCount(pdf), 3);

    const QString text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, pdf);
    // The last text is the whole footer. The date alone would prove little, since the mould page
    // may show the same one.
    for (const char* expected : {"Herstellungsdatum", "03.03.2024", "Drucktest Kühlkanäle", "Prüfmedium:", "°C",
                                 "2,5", "bar", "Kein Druckabfall festgestellt", "Oberfläche glatt",
                                 "größer", "Form Müller 12 - Wartung - 03.03.2024"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // pdftotext closes up the blanks around the slash.
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)%1\\s*/\\s*3\\s").arg(page)))) << page;
    EXPECT_FALSE(text.contains(QStringLiteral("Anhang"))) << "an entry of type PDF gets no page";
}

TEST(PdfReportRendererTest, AFailureKeepsTheDocumentsBeforeItAndMarksTheReportIncomplete)
{
    PdfSnap::EntrySnapshot broken = Entry(PdfEntryType::Normal, PdfEntryStatus::Finished);
    // Bytes that cannot be decoded as a picture, so the failure comes while the third document is
    // made.
    broken.Result->Images = {PdfSnap::PhotoSnapshot{QByteArray("not a picture"), {}}};
    PdfSnap::EntrySnapshot fine = Entry(PdfEntryType::Normal, PdfEntryStatus::Finished);
    const PdfReport report = FixedClock().Render(
        Mould(), {Named("Eins", {fine}), Named("Zwei", {fine}), Named("Drei", {broken}), Named("Vier", {fine})});
    EXPECT_TRUE(report.Incomplete);
    EXPECT_TRUE(report.Failure);
    EXPECT_FALSE(report.Reason.isEmpty());
    // "Eins" and "Zwei" are kept. "Vier" is missing although nothing is wrong with it, because
    // rendering ends at the first failure.
    ASSERT_EQ(report.Documents.size(), 2);
    EXPECT_TRUE(report.Documents[1].FileName.endsWith(QLatin1String("_Zwei.pdf")));

    PdfSnap::EntrySnapshot missing = Entry(PdfEntryType::Layer, PdfEntryStatus::Finished);
    // No bytes, only a path to a file that does not exist. This is the entry's own reference
    // picture, not a photo of its result.
    missing.Image = PdfSnap::PhotoSnapshot{{}, QStringLiteral("/nonexistent/photo.jpg")};
    missing.Result->Layer = PdfSnap::LayerSnapshot{};
    const PdfReport none = FixedClock().Render(Mould(), {Named("Eins", {missing})});
    EXPECT_TRUE(none.Incomplete);
    // The only document fails, so nothing is delivered, not even a partly written one.
    EXPECT_TRUE(none.Documents.isEmpty());
}

} // namespace
} // namespace Ostrel_ServiceApp::Testing
