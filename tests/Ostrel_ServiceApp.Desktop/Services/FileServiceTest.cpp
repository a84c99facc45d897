/*
 * Runs FileService against a temporary directory, with a launcher that records folders instead of
 * opening them and settings kept in an INI file there. An export goes into a dated folder under
 * Downloads; the folder's path is remembered in the settings, and showing it is left to the event
 * loop. The tests follow that path twice on one day, then try refused names and a missing
 * Downloads folder.
 */
#include "Ostrel_ServiceApp.Desktop/Services/FileService.h"

#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingLauncher.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Desktop::Services;
using Ostrel_ServiceApp::Testing::RecordingLauncher;
using Lumivast::Testing::WaitFor;

namespace {

class FileServiceTest : public ::testing::Test
{
protected:
    QTemporaryDir temporary;
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    // The initialisers below call temporary.filePath(), so the directory has to be declared before
    // them. Members are destroyed in reverse order, which also lets go of the settings before the
    // directory is removed.
    std::shared_ptr<QSettings> settings =
        std::make_shared<QSettings>(temporary.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QString downloads = temporary.filePath(QStringLiteral("Downloads"));
    QString today = downloads + u'/' + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    // Creates Downloads but not the dated folder, so the first export has to create that itself.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(downloads)); }
    FileService Make() { return FileService(LocalFolders(temporary.filePath(QStringLiteral("data"))), launcher, settings, downloads); }
};

} // namespace

TEST_F(FileServiceTest, ExportsIntoTodaysFolderWhateverTheEndingsDot)
{
    const Lumivast::Testing::LogCapture log;
    FileService service = Make();
    const QString first = WaitFor(service.SaveLocal(QByteArray("one"), QStringLiteral("report"), QStringLiteral("pdf"), false));
    EXPECT_EQ(first, today + QStringLiteral("/report.pdf"));
    EXPECT_EQ(settings->value(QStringLiteral("folderToken")).toString(), today);

    // The day's folder exists now: its creation fails, is logged, and the remembered one serves.
    const QString second = WaitFor(service.SaveLocal(QByteArray("two"), QStringLiteral("report"), QStringLiteral(".pdf"), true));
    // "pdf" and ".pdf" lead to the same path, and the second export replaces the first one's
    // content.
    EXPECT_EQ(second, first);
    QFile file(second);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("two"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Message, QStringLiteral("Could not create the export folder ") + today);

    // The folder is shown later, from the event loop.
    EXPECT_TRUE(launcher->OpenedFolders.isEmpty());
    QCoreApplication::processEvents();
    // One opening for two exports: the first passed false as its last argument, the second true.
    EXPECT_EQ(launcher->OpenedFolders, QStringList{today});

    WaitFor(service.OpenPdfFolder(QStringLiteral("ignored")));
    EXPECT_EQ(launcher->OpenedFolders.size(), 2);
}

TEST_F(FileServiceTest, RefusesAnEmptyEndingAndNamesWithSeparators)
{
    FileService service = Make();
    EXPECT_THROW(WaitFor(service.SaveLocal(QByteArray("x"), QStringLiteral("report"), QStringLiteral(""), false)),
                 Lumivast::Common::System::ArgumentException);
    EXPECT_THROW(WaitFor(service.SaveLocal(QByteArray("x"), QStringLiteral("../report"), QStringLiteral("pdf"), false)),
                 Lumivast::Common::System::ArgumentException);
    // From a dated folder such as Downloads/2024-03-03, "../report" would land in
    // Downloads/report.pdf, so that is the path to look at.
    EXPECT_FALSE(QFile::exists(downloads + QStringLiteral("/report.pdf")));
}

TEST_F(FileServiceTest, WithoutADownloadsFolderTheLocalDataFolderServes)
{
    FileService service(LocalFolders(temporary.filePath(QStringLiteral("data"))), launcher, settings,
                        temporary.filePath(QStringLiteral("missing")));
    EXPECT_EQ(service.GetStorageFolder(), temporary.filePath(QStringLiteral("data")));
}
