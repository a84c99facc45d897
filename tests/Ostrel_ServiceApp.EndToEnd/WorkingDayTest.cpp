/*
 * Plays one technician's working day through the visible interface and then checks what arrived
 * elsewhere. Values travel from taps and typed text on the device, through a second
 * synchronisation, to rows on the reference server, and from the same checklist into PDF reports
 * that are read back as text. The fixture adds the reading side: OnlyRow and Result find a server
 * row, Fields condenses child rows into sorted strings, and PdfText extracts a report. The server
 * checks need the evening synchronisation to have finished, and the parts of the day start from
 * the page that the part before left open.
 */
#include "tests/Ostrel_ServiceApp.EndToEnd/support/EndToEndTest.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ChecklistImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"

#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"
#include "tests/support/QtPrinting.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <string>

namespace {

using namespace Ostrel_ServiceApp;
using Testing::SpinUntil;
using namespace Qt::StringLiterals;

// Adds numbered screenshots and lookups in the server's rows to the running application of the
// base fixture. The row lookups report a wrong number of matches as a test failure but still
// return an object, so the test goes on to its remaining checks.
class WorkingDayTest : public EndToEnd::EndToEndTest
{
protected:
    // One screenshot per step, numbered in the order of the day.
    void Step(const char* name)
    {
        // GoogleTest builds a new fixture for each test, so the counter is zero at the first step
        // of each one. A second test on this fixture would therefore clear the first one's
        // pictures as well.
        if (_step == 0) {
            // The pictures of an earlier run go first, so the folder shows this day only.
            QDir folder(QStringLiteral(OSTREL_SCREENSHOT_DIR));
            // The pattern also takes the reports that SaveBeside stores, because their names start
            // with working-day- too.
            const QStringList earlier = folder.entryList({QStringLiteral("working-day-*")}, QDir::Files);
            for (const QString& file : earlier)
                folder.remove(file);
        }
        // The number is padded to two digits so that the files sort in the order of the day: the
        // first call with "sign-in" gives working-day-01-sign-in, the tenth step starts with
        // working-day-10.
        Shot(QStringLiteral("working-day-%1-%2").arg(++_step, 2, 10, QLatin1Char('0')).arg(QLatin1String(name)));
    }

    // The only row of the path that matches (a test failure otherwise).
    QJsonObject OnlyRow(const QString& path, const std::function<bool(const QJsonObject&)>& matches,
                        const std::string& what) const
    {
        QList<QJsonObject> found;
        const QList<QJsonObject> rows = server.Rows(path);
        for (const QJsonObject& row : rows) {
            if (matches(row))
                found.append(row);
        }
        // An EXPECT rather than an ASSERT, since the method has to return a value. With no match
        // the caller gets an empty object, whose fields read as empty or zero; with several it
        // gets the first.
        EXPECT_EQ(found.size(), 1) << path.toStdString() << " has " << found.size() << " rows of " << what;
        return found.isEmpty() ? QJsonObject() : found.front();
    }

    // The only row of the path whose field has this value (ids without regard to case).
    QJsonObject OnlyRow(const QString& path, const QString& field, const QString& value) const
    {
        // The lambda may hold field and value by reference because the other overload calls it
        // before it returns and keeps no copy.
        return OnlyRow(path, [&](const QJsonObject& row) {
            return row.value(field).toString().compare(value, Qt::CaseInsensitive) == 0;
        }, field.toStdString() + " " + value.toStdString());
    }

    // The mould's result of the entry on the server.
    QJsonObject Result(const QString& mouldId, const char* entryId) const
    {
        // A result is identified by mould and entry together, as the same entry can have results
        // for other moulds. The mould's id is compared without regard to case, the entry's id
        // exactly as the constants below spell it.
        return OnlyRow(u"api/delivery-control-checklist-result"_s, [&](const QJsonObject& row) {
            return row.value(u"product_id"_s).toString().compare(mouldId, Qt::CaseInsensitive) == 0
                && row.value(u"delivery_control_check_entry_id"_s).toString() == QLatin1String(entryId);
        }, std::string("entry ") + entryId);
    }

    // "key=value" of the two fields of every row of the path that belongs to the result, sorted.
    QStringList Fields(const QString& path, const QString& resultId, const QString& key, const QString& value) const
    {
        QStringList found;
        const QList<QJsonObject> rows = server.Rows(path);
        for (const QJsonObject& row : rows) {
            // Rows with a deletion time are left out, so a value withdrawn on the device does not
            // count. A row without the deleted_at field is left out too: its value is undefined,
            // which is not null. The key here begins with "deliver_", while the photo's link row
            // uses "delivery_"; both spellings have to stay as they are.
            if (row.value(u"deliver_control_check_result_id"_s).toString().compare(resultId, Qt::CaseInsensitive) != 0
                || !row.value(u"deleted_at"_s).isNull())
                continue;
            // Going through QVariant gives booleans and numbers a text form as well, so true
            // becomes "done" style output such as "id=true" and the number 92 becomes "1=92" for
            // position 1.
            found << row.value(key).toVariant().toString() + u'=' + row.value(value).toVariant().toString();
        }
        // The order is that of strings, not of numbers: "10=" would come before "1=" and "2=".
        // Expected lists have to be written in that order, which for positions 1 to 5 is the
        // natural one.
        found.sort();
        return found;
    }

    // The text of a PDF file as pdftotext reads it.
    static QString PdfText(const QString& file)
    {
        QProcess pdftotext;
        // The option -layout keeps the columns side by side, which the patterns on table rows rely
        // on, and the final "-" sends the text to standard output instead of a file. The tool has
        // to be found on the PATH.
        pdftotext.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
        EXPECT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext did not finish";
        EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // A file beside the screenshots, for review.
    static void SaveBeside(const QString& name, const QByteArray& content)
    {
        // The folder is not created here. Shot does that, so at least one Step has to come before
        // the first file is saved.
        QFile file(QDir(QStringLiteral(OSTREL_SCREENSHOT_DIR)).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The demo data's ids.
    static constexpr const char* SlabMouldsGroup = "00000010-0000-4000-8000-000000000001";
    static constexpr const char* SlabMouldKit = "00000020-0000-4000-8000-000000000001";
    // The last digit of the entry ids runs from 1 to 7 in the order in which the test works
    // through the checklist.
    static constexpr const char* VisualCheckEntry = "00000041-0000-4000-8000-000000000001";
    static constexpr const char* ErosionEntry = "00000041-0000-4000-8000-000000000002";
    static constexpr const char* SparePartsEntry = "00000041-0000-4000-8000-000000000003";
    static constexpr const char* HardnessEntry = "00000041-0000-4000-8000-000000000004";
    static constexpr const char* LayerEntry = "00000041-0000-4000-8000-000000000005";
    static constexpr const char* PressureEntry = "00000041-0000-4000-8000-000000000006";
    static constexpr const char* PlateThicknessEntry = "00000041-0000-4000-8000-000000000007";

private:
    // Number of the latest screenshot; zero means that this test has taken none yet.
    int _step = 0;
};

} // namespace

TEST_F(WorkingDayTest, TheTechnicianWorksAChecklistOfEveryKindAndTheServerAndTheReportsHaveIt)
{
    // The picture is written before the application starts and stays on disk, because its bytes
    // are compared with the server's copy after the synchronisation.
    const QString photo = WritePhoto(QStringLiteral("Riss-Breitseite.jpg"), QColor(40, 90, 160));

    // Morning: sign in and fetch the master data.
    StartAtSignIn();
    Step("sign-in");
    SignIn();
    Step("sync-page");
    SynchroniseFromSyncPage();
    Step("synchronised");
    Tap(QStringLiteral("closeButton"));
    // Closing the sync page leads to the dashboard; the search field and the list used next are
    // looked for only once that page is current.
    ASSERT_TRUE(SpinUntil([&] { return Shows("dashboardPage"); }, 10000));
    Step("dashboard");

    // Find a mould by searching and look at it.
    TypeInto(QStringLiteral("searchField"), QStringLiteral("2100"));
    // The filter has worked once a single row is left. RowCount gives -1 for a list that is not
    // there, so a missing list does not pass for a result.
    ASSERT_TRUE(SpinUntil([&] { return RowCount(Find(QStringLiteral("mouldList"))) == 1; }, 5000));
    Step("search");
    Tap(QStringLiteral("mouldRow_OS-01002"));
    Step("mould-information");
    // None of the texts entered for the new mould contains "2100", so a search still in force
    // could keep its row out of the list.
    Tap(QStringLiteral("clearSearchButton"));

    // A mould that came in today: create it.
    Tap(QStringLiteral("newMouldButton"));
    Step("new-mould-form");
    TypeInto(QStringLiteral("ostrelIdField"), QStringLiteral("OS-09001"));
    TypeInto(QStringLiteral("nameField"), QStringLiteral("Brammenkokille 1950"));
    TypeInto(QStringLiteral("materialField"), QStringLiteral("CuCrZr"));
    TypeInto(QStringLiteral("materialChargeNrField"), QStringLiteral("CH-9001"));
    TypeInto(QStringLiteral("orderField"), QStringLiteral("A-2026-077"));
    TypeInto(QStringLiteral("ostrelDrawingNrField"), QStringLiteral("P-77"));
    Tap(QStringLiteral("manufacturingDateField"));
    QTest::qWait(300);
    Step("date-picker");
    // The date is read once, so the day tapped here and the date expected from the server agree
    // even when the run passes midnight.
    const QDate today = QDate::currentDate();
    // Month and day carry no leading zero in the cell's name: in March 2026 the cell is
    // day_2026_3_1. The first is a day that exists in whichever month the test runs.
    Tap(QStringLiteral("day_%1_%2_%3").arg(today.year()).arg(today.month()).arg(1));
    Tap(QStringLiteral("serviceGroupPicker"));
    Step("service-groups");
    TapText(QStringLiteral("Brammenkokillen"));
    Tap(QStringLiteral("sparepartListPicker"));
    TapText(QStringLiteral("Standard slab mould kit"));
    Step("new-mould-filled-in");
    Tap(QStringLiteral("saveButton"));
    // The row's appearance is the sign that saving is done. The pause after it gives the list time
    // to settle before the row's centre is worked out for the tap.
    QQuickItem* newMould = WaitFor(QStringLiteral("mouldRow_OS-09001"));
    ASSERT_NE(newMould, nullptr) << "the new mould is not listed";
    QTest::qWait(500);
    Step("new-mould-saved");
    Tap(newMould);
    Tap(QStringLiteral("switchViewsButton"));
    QTest::qWait(500);
    Step("checklist");

    // Visual check: fine but for one crack, photographed.
    Tap(QStringLiteral("resultSwitch"));
    TypeInto(QStringLiteral("remarkEditor"), QStringLiteral("Haarriss an der Breitseite, 12 mm"));
    Tap(QStringLiteral("addImageButton"));
    PickInFileDialog(photo);
    // The entry is finished only after the picked photo is listed, since the file dialog closes
    // before the image has been taken over.
    ASSERT_TRUE(SpinUntil([&] { return RowCount(Find(QStringLiteral("imageList"))) == 1; }, 10000));
    Step("visual-check");
    Tap(QStringLiteral("finishButton"));
    QTest::qWait(500);

    // Erosion: two areas done, with a note.
    ASSERT_NE(WaitFor(QStringLiteral("erosionChecklistView")), nullptr);
    QQuickItem* lines = Find(QStringLiteral("erosionLines"));
    ASSERT_EQ(RowCount(lines), 4);
    // Each line has a switch of the same name, so the search starts at the row and not at the
    // window, where the first visible switch would be taken every time.
    Tap(FindBelow(RowOf(lines, 0), QStringLiteral("doneSwitch")));
    Tap(FindBelow(RowOf(lines, 2), QStringLiteral("doneSwitch")));
    TypeInto(QStringLiteral("remark"), QStringLiteral("Meniskus leicht ausgewaschen"));
    Step("erosion");
    Tap(QStringLiteral("finishButton"));

    // Spare parts: two plates and eight screws.
    ASSERT_NE(WaitFor(QStringLiteral("sparepartsChecklistView")), nullptr);
    // Rows count from zero: rows 0 and 3 come back as the spare parts whose ids end in 1 and 4,
    // and column 10 as their amount_fs.
    EnterInGrid(QStringLiteral("sparepartsGrid"), 0, 10, QStringLiteral("2"));
    EnterInGrid(QStringLiteral("sparepartsGrid"), 3, 10, QStringLiteral("8"));
    Step("spare-parts");
    Tap(QStringLiteral("finishButton"));

    // Hardness: measured at the top at three points.
    ASSERT_NE(WaitFor(QStringLiteral("measurementChecklistView")), nullptr);
    // The choice comes back as the dropdown id ending in 1, while the three values below become
    // rows of their own. Grid row 0 is stored as position 1, so 91 in row 2 is expected as "3=91".
    Choose(QStringLiteral("hardnessChoice"), QStringLiteral("Oben"));
    EnterInGrid(QStringLiteral("measurementGrid"), 0, 1, QStringLiteral("92"));
    EnterInGrid(QStringLiteral("measurementGrid"), 1, 1, QStringLiteral("94"));
    EnterInGrid(QStringLiteral("measurementGrid"), 2, 1, QStringLiteral("91"));
    Step("hardness");
    Tap(QStringLiteral("finishButton"));

    // Layer thickness on both sides.
    ASSERT_NE(WaitFor(QStringLiteral("layerChecklistView")), nullptr);
    // The choice for both sides comes first, then each side's own list and its three values.
    // Different numbers on the left and right would show up a mix-up of the sides.
    Choose(QStringLiteral("topList"), QStringLiteral("beidseitig"));
    Choose(QStringLiteral("leftList"), QStringLiteral("Gleichmäßig"));
    Enter(QStringLiteral("leftValue0"), QStringLiteral("85"));
    Enter(QStringLiteral("leftValue1"), QStringLiteral("87"));
    Enter(QStringLiteral("leftValue2"), QStringLiteral("86"));
    Choose(QStringLiteral("rightList"), QStringLiteral("Abgenutzt"));
    Enter(QStringLiteral("rightValue0"), QStringLiteral("71"));
    Enter(QStringLiteral("rightValue1"), QStringLiteral("69"));
    Enter(QStringLiteral("rightValue2"), QStringLiteral("70"));
    Step("layer");
    Tap(QStringLiteral("finishButton"));

    // Pressure test with water: 10 bar held for 15 minutes at 21 °C, tight.
    ASSERT_NE(WaitFor(QStringLiteral("pressureChecklistView")), nullptr);
    // The medium is a tap on its own box, and the server reports it as the type "water".
    Tap(QStringLiteral("waterBox"));
    Enter(QStringLiteral("pressureBox"), QStringLiteral("10"));
    Enter(QStringLiteral("timeBox"), QStringLiteral("15"));
    Enter(QStringLiteral("temperatureBox"), QStringLiteral("21"));
    // Both boxes are tapped once and are expected back as true in pressure_drop and pressure_leak.
    Tap(QStringLiteral("dropBox"));
    Tap(QStringLiteral("leakBox"));
    Step("pressure");
    Tap(QStringLiteral("finishButton"));

    // Plate thickness at five points.
    ASSERT_TRUE(SpinUntil([&] { return FindBelow(Find(QStringLiteral("measurementGrid")), u"cell_4_1"_s) != nullptr; }, 5000));
    const QStringList thickness = {u"44"_s, u"43"_s, u"45"_s, u"44"_s, u"42"_s};
    // Row 4 holds the last value, 42, which is expected on the server as "5=42" and in the report
    // as a line with 5 and 42.
    for (int row = 0; row < thickness.size(); ++row)
        EnterInGrid(QStringLiteral("measurementGrid"), row, 1, thickness[row]);
    Step("plate-thickness");
    Tap(QStringLiteral("finishButton"));
    QTest::qWait(500);
    Step("checklist-done");
    // Evening: synchronise from the dashboard's box.
    Tap(QStringLiteral("syncButton"));
    // IsSyncRunning is also false before a run begins; the pause lets the run start, so that the
    // wait below sees its end and not the time before it.
    QTest::qWait(300);
    Step("synchronising");
    const auto& sync = app->GetSyncViewModel();
    ASSERT_TRUE(SpinUntil([&] { return !sync->IsSyncRunning(); }, 60000));
    Step("synchronised-back");
    ASSERT_FALSE(sync->HasErrors()) << sync->Errors()->Items().front().Message().toStdString();

    // The server has the new mould, its results and the photo.
    const QJsonObject mould = OnlyRow(u"api/product-data"_s, u"ostrel_id"_s, u"OS-09001"_s);
    EXPECT_EQ(mould.value(u"name"_s).toString(), u"Brammenkokille 1950"_s);
    EXPECT_EQ(mould.value(u"material"_s).toString(), u"CuCrZr"_s);
    EXPECT_EQ(mould.value(u"mat_charge_no"_s).toString(), u"CH-9001"_s);
    EXPECT_EQ(mould.value(u"order"_s).toString(), u"A-2026-077"_s);
    EXPECT_EQ(mould.value(u"project_dwg"_s).toString(), u"P-77"_s);
    EXPECT_EQ(mould.value(u"service_group_id"_s).toString(), QString::fromLatin1(SlabMouldsGroup));
    EXPECT_EQ(mould.value(u"spare_part_list_id"_s).toString(), QString::fromLatin1(SlabMouldKit));
    // Compared by its beginning, so a time after the date does not matter; for March 2026 the text
    // has to start with 2026-03-01.
    EXPECT_TRUE(mould.value(u"manufacturing_date"_s).toString().startsWith(
        QDate(today.year(), today.month(), 1).toString(Qt::ISODate)));
    const QString mouldId = mould.value(u"Id"_s).toString();

    const QJsonObject visual = Result(mouldId, VisualCheckEntry);
    EXPECT_EQ(visual.value(u"status"_s).toString(), u"finished"_s);
    EXPECT_TRUE(visual.value(u"switch_result"_s).toBool());
    EXPECT_EQ(visual.value(u"text"_s).toString(), u"Haarriss an der Breitseite, 12 mm"_s);
    // The photo hangs on the result in two steps: this link row names the blob, and the blob's own
    // row and bytes are fetched with that id.
    const QJsonObject link = OnlyRow(u"api/delivery-control-checklist-blob"_s, u"delivery_control_check_result_id"_s,
                                     visual.value(u"Id"_s).toString());
    const QString blobId = link.value(u"blob_id"_s).toString();
    EXPECT_EQ(OnlyRow(u"api/blobs"_s, u"Id"_s, blobId).value(u"mimetype"_s).toString(), u"image/jpeg"_s);
    QFile photoFile(photo);
    ASSERT_TRUE(photoFile.open(QIODevice::ReadOnly));
    // The whole file is compared, so a picture that was scaled or compressed again on its way
    // would fail here.
    EXPECT_EQ(server.Blob(blobId), std::optional<QByteArray>(photoFile.readAll())) << "the photo's bytes did not arrive";

    // Every entry of the checklist is finished, each with what was entered.
    for (const char* entry : {VisualCheckEntry, ErosionEntry, SparePartsEntry, HardnessEntry, LayerEntry, PressureEntry,
                              PlateThicknessEntry})
        EXPECT_EQ(Result(mouldId, entry).value(u"status"_s).toString(), u"finished"_s) << entry;

    const QString erosion = Result(mouldId, ErosionEntry).value(u"Id"_s).toString();
    EXPECT_EQ(Result(mouldId, ErosionEntry).value(u"text"_s).toString(), u"Meniskus leicht ausgewaschen"_s);
    EXPECT_EQ(Fields(u"api/delivery-control-checklist-result-erosion"_s, erosion, u"erosion_label_id"_s, u"done"_s),
              (QStringList{u"00000042-0000-4000-8000-000000000001=true"_s, u"00000042-0000-4000-8000-000000000003=true"_s}));

    const QString spareParts = Result(mouldId, SparePartsEntry).value(u"Id"_s).toString();
    EXPECT_EQ(Fields(u"api/delivery-control-checklist-result-spare-part"_s, spareParts, u"spare_part_id"_s, u"amount_fs"_s),
              (QStringList{u"00000021-0000-4000-8000-000000000001=2"_s, u"00000021-0000-4000-8000-000000000004=8"_s}));

    const QJsonObject hardness = Result(mouldId, HardnessEntry);
    EXPECT_EQ(hardness.value(u"hardness_dropdown_result_id"_s).toString(), u"00000043-0000-4000-8000-000000000001"_s);
    EXPECT_EQ(Fields(u"api/delivery-control-checklist-result-measurement"_s, hardness.value(u"Id"_s).toString(),
                     u"position"_s, u"value"_s),
              (QStringList{u"1=92"_s, u"2=94"_s, u"3=91"_s}));
    // The same path holds the hardness values, and only the result's Id keeps the two sets apart:
    // three rows there, five here.
    EXPECT_EQ(Fields(u"api/delivery-control-checklist-result-measurement"_s,
                     Result(mouldId, PlateThicknessEntry).value(u"Id"_s).toString(), u"position"_s, u"value"_s),
              (QStringList{u"1=44"_s, u"2=43"_s, u"3=45"_s, u"4=44"_s, u"5=42"_s}));

    const QJsonObject layer = OnlyRow(u"api/delivery-control-checklist-result-layer"_s,
                                      u"deliver_control_check_result_id"_s, Result(mouldId, LayerEntry).value(u"Id"_s).toString());
    EXPECT_EQ(layer.value(u"dropdown_left_id"_s).toString(), u"00000045-0000-4000-8000-000000000001"_s);
    EXPECT_EQ(layer.value(u"dropdown_right_id"_s).toString(), u"00000045-0000-4000-8000-000000000002"_s);
    // Whole numbers are exact as double, so comparing them for equality is sound. The names count
    // from zero like the input fields: leftValue1 with 87 is field_left_1_value.
    const std::vector<std::pair<QString, double>> layerValues = {{u"field_left_0_value"_s, 85}, {u"field_left_1_value"_s, 87},
        {u"field_left_2_value"_s, 86}, {u"field_right_0_value"_s, 71}, {u"field_right_1_value"_s, 69},
        {u"field_right_2_value"_s, 70}};
    for (const auto& [field, value] : layerValues)
        EXPECT_EQ(layer.value(field).toDouble(), value) << field.toStdString();

    const QJsonObject pressure = OnlyRow(u"api/delivery-control-checklist-result-pressure"_s,
                                         u"deliver_control_check_result_id"_s,
                                         Result(mouldId, PressureEntry).value(u"Id"_s).toString());
    EXPECT_EQ(pressure.value(u"type"_s).toString(), u"water"_s);
    EXPECT_EQ(pressure.value(u"pressure"_s).toDouble(), 10);
    EXPECT_EQ(pressure.value(u"time"_s).toDouble(), 15);
    EXPECT_EQ(pressure.value(u"temperature"_s).toDouble(), 21);
    EXPECT_TRUE(pressure.value(u"pressure_drop"_s).toBool());
    EXPECT_TRUE(pressure.value(u"pressure_leak"_s).toBool());

    // The reports of the new mould, rendered on the device and read back as text.
    Tap(QStringLiteral("switchViewsButton"));
    Tap(QStringLiteral("pdfButton"));
    QQuickItem* files = WaitFor(QStringLiteral("fileList"));
    ASSERT_NE(files, nullptr);
    // Rendering runs on after the list is shown, so the first report gets up to thirty seconds to
    // appear.
    ASSERT_TRUE(SpinUntil([&] { return RowCount(files) > 0; }, 30000)) << "no PDF report appeared";
    Step("reports");
    QString reports;
    // The count is read again on each pass, so a report listed while the earlier ones are being
    // read is still included.
    for (int row = 0; row < RowCount(files); ++row) {
        // The path is not shown on screen in full; it comes from the object behind the list row
        // through the delegate's modelData.
        QObject* file = RowOf(files, row)->property("modelData").value<QObject*>();
        ASSERT_NE(file, nullptr);
        const QString path = file->property("FullPath").toString();
        reports += PdfText(path);
        // The documents themselves too, for a look at their pages (pdftoppm -png).
        QFile document(path);
        ASSERT_TRUE(document.open(QIODevice::ReadOnly)) << path.toStdString();
        // The prefix makes the copies fall under the pattern that the first step of the next run
        // clears away.
        SaveBeside(u"working-day-"_s + QFileInfo(path).fileName(), document.readAll());
    }
    // The checks below search the joined text, so a value may stand in whichever report shows it.
    // The patterns tie a value to its row: 3 with 91 is the third hardness point, and 85 beside 71
    // are the first values of the left and right side.
    SaveBeside(u"working-day-reports.txt"_s, reports.toUtf8());
    // Each entry's section with what was entered (the layer's right side too).
    for (const QString& expected : {u"Brammenkokille 1950"_s, u"OS-09001"_s, u"CH-9001"_s, u"A-2026-077"_s,
             u"Haarriss an der Breitseite, 12 mm"_s, u"Meniskus leicht ausgewaschen"_s, u"Zylinderschraube"_s,
             u"Gleichmäßig"_s, u"Abgenutzt"_s, u"Rechts unten"_s})
        EXPECT_TRUE(reports.contains(expected)) << expected.toStdString() << " is not in the reports:\n"
                                                << reports.toStdString();
    // The measured values in their rows.
    for (const QString& pattern : {u"Prüfdruck:\\s+10\\s+bar"_s, u"Haltezeit:\\s+15\\s+min"_s, u"\\n\\s*3\\s+91\\n"_s,
                                   u"\\n\\s*5\\s+42\\n"_s, u"Links oben\\s+Rechts oben\\s+85\\s+71"_s})
        EXPECT_TRUE(reports.contains(QRegularExpression(pattern))) << pattern.toStdString() << " is not in the reports";

    // End of the day: sign out with the dashboard's button.
    Tap(QStringLiteral("logoutButton"));
    // The day ends on the page it began with. TearDown calls Logout once more, also for tests that
    // stop while signed in.
    ASSERT_TRUE(SpinUntil([&] { return Shows("loginPage"); }, 10000));
    Step("signed-out");
}
