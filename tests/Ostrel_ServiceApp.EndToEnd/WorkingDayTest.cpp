#include "tests/Ostrel_ServiceApp.EndToEnd/support/EndToEndTest.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ChecklistImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/DashboardViewModel.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"

#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"
#include "tests/support/QtPrinting.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

using namespace Ostrel_ServiceApp;
using Testing::SpinUntil;
using namespace Qt::StringLiterals;

class WorkingDayTest : public EndToEnd::EndToEndTest
{
protected:
    // One screenshot per step, numbered in the order of the day.
    void Step(const char* name)
    {
        Shot(QStringLiteral("working-day-%1-%2").arg(++_step, 2, 10, QLatin1Char('0')).arg(QLatin1String(name)));
    }

    // The only row of the path whose field has this value (a test failure otherwise).
    QJsonObject OnlyRow(const QString& path, const QString& field, const QString& value) const
    {
        QList<QJsonObject> found;
        const QList<QJsonObject> rows = server.Rows(path);
        for (const QJsonObject& row : rows) {
            if (row.value(field).toString().compare(value, Qt::CaseInsensitive) == 0)
                found.append(row);
        }
        EXPECT_EQ(found.size(), 1) << path.toStdString() << " has " << found.size() << " rows with " << field.toStdString()
                                   << " " << value.toStdString();
        return found.isEmpty() ? QJsonObject() : found.front();
    }

    // The mould's result of the entry on the server.
    QJsonObject Result(const QString& mouldId, const char* entryId) const
    {
        QList<QJsonObject> found;
        const QList<QJsonObject> rows = server.Rows(u"api/delivery-control-checklist-result"_s);
        for (const QJsonObject& row : rows) {
            if (row.value(u"product_id"_s).toString().compare(mouldId, Qt::CaseInsensitive) == 0
                && row.value(u"delivery_control_check_entry_id"_s).toString() == QLatin1String(entryId))
                found.append(row);
        }
        EXPECT_EQ(found.size(), 1) << "results of entry " << entryId;
        return found.isEmpty() ? QJsonObject() : found.front();
    }

    // The text of a PDF file as pdftotext reads it.
    static QString PdfText(const QString& file)
    {
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
        EXPECT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext did not finish";
        EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // A file beside the screenshots, for review.
    static void SaveBeside(const QString& name, const QByteArray& content)
    {
        QFile file(QDir(QStringLiteral(OSTREL_SCREENSHOT_DIR)).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The demo data's ids.
    static constexpr const char* SlabMouldsGroup = "00000010-0000-4000-8000-000000000001";
    static constexpr const char* SlabMouldKit = "00000020-0000-4000-8000-000000000001";
    static constexpr const char* VisualCheckEntry = "00000041-0000-4000-8000-000000000001";

private:
    int _step = 0;
};

} // namespace

TEST_F(WorkingDayTest, TheTechnicianWorksAChecklistOfEveryKindAndTheServerAndTheReportsHaveIt)
{
    const QString photo = root.filePath(QStringLiteral("Bilder/Riss-Breitseite.jpg"));
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Bilder")));
    ASSERT_TRUE(picture.save(photo, "JPG"));

    // Morning: sign in and fetch the master data.
    StartAtSignIn();
    Step("sign-in");
    SignIn();
    Step("sync-page");
    SynchroniseFromSyncPage();
    Step("synchronised");
    Tap(QStringLiteral("closeButton"));
    ASSERT_TRUE(SpinUntil([&] { return Shows("dashboardPage"); }, 10000));
    Step("dashboard");

    // Find a mould by searching and look at it.
    TypeInto(QStringLiteral("searchField"), QStringLiteral("2100"));
    ASSERT_TRUE(SpinUntil([&] { return RowCount(Find(QStringLiteral("mouldList"))) == 1; }, 5000));
    Step("search");
    Tap(QStringLiteral("mouldRow_OS-01002"));
    Step("mould-information");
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
    const QDate today = QDate::currentDate();
    Tap(QStringLiteral("day_%1_%2_%3").arg(today.year()).arg(today.month()).arg(1));
    Tap(QStringLiteral("serviceGroupPicker"));
    Step("service-groups");
    TapText(QStringLiteral("Brammenkokillen"));
    Tap(QStringLiteral("sparepartListPicker"));
    TapText(QStringLiteral("Standard slab mould kit"));
    Step("new-mould-filled-in");
    Tap(QStringLiteral("saveButton"));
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
    ASSERT_TRUE(SpinUntil([&] { return RowCount(Find(QStringLiteral("imageList"))) == 1; }, 10000));
    Step("visual-check");
    Tap(QStringLiteral("finishButton"));
    QTest::qWait(500);
    Step("erosion");
    for (int i = 0; i < 5; ++i) {
        Tap(QStringLiteral("skipButton"));
        QTest::qWait(300);
    }
    Step("last-entry");
    Tap(QStringLiteral("finishButton"));
    QTest::qWait(500);

    // Evening: synchronise from the dashboard's box.
    Tap(QStringLiteral("syncButton"));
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
    EXPECT_TRUE(mould.value(u"manufacturing_date"_s).toString().startsWith(
        QDate(today.year(), today.month(), 1).toString(Qt::ISODate)));
    const QString mouldId = mould.value(u"Id"_s).toString();

    const QJsonObject visual = Result(mouldId, VisualCheckEntry);
    EXPECT_EQ(visual.value(u"status"_s).toString(), u"finished"_s);
    EXPECT_TRUE(visual.value(u"switch_result"_s).toBool());
    EXPECT_EQ(visual.value(u"text"_s).toString(), u"Haarriss an der Breitseite, 12 mm"_s);
    const QJsonObject link = OnlyRow(u"api/delivery-control-checklist-blob"_s, u"delivery_control_check_result_id"_s,
                                     visual.value(u"Id"_s).toString());
    const QString blobId = link.value(u"blob_id"_s).toString();
    EXPECT_EQ(OnlyRow(u"api/blobs"_s, u"Id"_s, blobId).value(u"mimetype"_s).toString(), u"image/jpeg"_s);
    QFile photoFile(photo);
    ASSERT_TRUE(photoFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(server.Blob(blobId), std::optional<QByteArray>(photoFile.readAll())) << "the photo's bytes did not arrive";

    // The reports of the new mould, rendered on the device and read back as text.
    Tap(QStringLiteral("switchViewsButton"));
    Tap(QStringLiteral("pdfButton"));
    QQuickItem* files = WaitFor(QStringLiteral("fileList"));
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(SpinUntil([&] { return RowCount(files) > 0; }, 30000)) << "no PDF report appeared";
    Step("reports");
    QString reports;
    for (int row = 0; row < RowCount(files); ++row) {
        QObject* file = RowOf(files, row)->property("modelData").value<QObject*>();
        ASSERT_NE(file, nullptr);
        reports += PdfText(file->property("FullPath").toString());
    }
    SaveBeside(u"working-day-reports.txt"_s, reports.toUtf8());
    for (const QString& expected : {u"Brammenkokille 1950"_s, u"OS-09001"_s, u"CH-9001"_s, u"Sichtprüfung"_s,
                                    u"Haarriss an der Breitseite, 12 mm"_s})
        EXPECT_TRUE(reports.contains(expected)) << expected.toStdString() << " is not in the reports:\n"
                                                << reports.toStdString();

    // End of the day: sign out (the dashboard has no control for it; its command is what one would run).
    auto* dashboard = CurrentPage()->property("vm").value<Core::Dashboard::Presentation::DashboardViewModel*>();
    ASSERT_NE(dashboard, nullptr);
    dashboard->LogoutCommand()->execute();
    ASSERT_TRUE(SpinUntil([&] { return Shows("loginPage"); }, 10000));
    Step("signed-out");
}
