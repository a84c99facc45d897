/*
 * Exercises the services that place databases and blobs below one local data folder, each test
 * with a temporary directory of its own. The database service computes its path without touching
 * the disk and creates or empties the folder only on setup. The blob service hands out its folder
 * first, and that path is then passed back to it for saving and deleting. Failed reads and deletes
 * end up in the recording crash reporter, while failed saves throw to the caller.
 */
#include "Ostrel_ServiceApp.Desktop/Services/DesktopBlobPathService.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopCacheCleanerService.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopDatabasePathService.h"

#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingCrashReporter.h"

#include "Lumivast.Common.Sqlite/Configurations/DatabaseConfiguration.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Desktop::Services;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Testing::RecordingCrashReporter;

namespace {

// ASSERT_TRUE leaves only this helper, and only because it returns void; the calling test runs on
// after a failure. The bytes are flushed when the QFile is closed at the end of the scope.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened gives an empty array, so a comparison with expected content fails
// without ending the test. It can't tell a missing file from an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FolderServicesTest : public ::testing::Test
{
protected:
    QTemporaryDir temporary;
    // Built from the temporary directory's path, so it must stay declared after it.
    LocalFolders folders{temporary.filePath(QStringLiteral("data"))};
    std::shared_ptr<RecordingCrashReporter> crashReporter = std::make_shared<RecordingCrashReporter>();
};

} // namespace

TEST_F(FolderServicesTest, TheDatabasePathIsKnownBeforeTheFolderExists)
{
    const DesktopDatabasePathService service(folders, false);
    const QString expected = temporary.filePath(QStringLiteral("data/Database"));
    EXPECT_EQ(service.GetDatabasePath(), expected);
    // Asking for the path must not create the folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(expected));
}

TEST_F(FolderServicesTest, SettingUpTheDatabaseFolderKeepsItsFilesUnlessToldToDrop)
{
    const Lumivast::Testing::LogCapture log;
    const QString databaseFolder = temporary.filePath(QStringLiteral("data/Database"));
    // A file beside a subfolder with a file of its own makes the drop below deal with both kinds
    // of entry.
    ASSERT_TRUE(QDir().mkpath(databaseFolder + QStringLiteral("/nested")));
    WriteFile(databaseFolder + QStringLiteral("/main.db"), "main");
    WriteFile(databaseFolder + QStringLiteral("/nested/old.db"), "old");

    DesktopDatabasePathService keeping(folders, false);
    const auto configuration = WaitFor(keeping.SetupDatabaseMainPath());
    EXPECT_EQ(configuration->DatabaseBasePath(), databaseFolder);
    EXPECT_EQ(configuration->DatabaseFilename(QStringLiteral("MAIN")), QStringLiteral("main.db"));
    EXPECT_TRUE(QFileInfo::exists(databaseFolder + QStringLiteral("/main.db")));
    EXPECT_TRUE(QFileInfo::exists(databaseFolder + QStringLiteral("/nested/old.db")));

    // The second constructor argument decides between keeping and dropping; the folder on disk is
    // the same one the first service left intact.
    DesktopDatabasePathService dropping(folders, true);
    (void)WaitFor(dropping.SetupDatabaseMainPath());
    EXPECT_TRUE(QFileInfo(databaseFolder).isDir());
    // Hidden entries count as leftovers too. Without NoDotAndDotDot the entries "." and ".." would
    // make even an emptied folder look occupied.
    EXPECT_TRUE(QDir(databaseFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    QStringList messages;
    for (const auto& entry : log.Entries())
        messages << entry.Message;
    // The first line comes from the keeping service, the other four from the dropping one. The
    // subfolder goes in one step, so nested/old.db has no message of its own.
    EXPECT_EQ(messages, (QStringList{
                            QStringLiteral("Creating databases in ") + databaseFolder,
                            QStringLiteral("Creating databases in ") + databaseFolder,
                            QStringLiteral("Removing old Databases"),
                            QStringLiteral("Removing ") + databaseFolder + QStringLiteral("/main.db"),
                            QStringLiteral("Removing ") + databaseFolder + QStringLiteral("/nested"),
                        }));
}

TEST_F(FolderServicesTest, BlobFilesAreReplacedAndReadBack)
{
    DesktopBlobPathService service(folders, crashReporter);
    const QString blobs = WaitFor(service.GetPath());
    EXPECT_EQ(blobs, temporary.filePath(QStringLiteral("data/blobs")));
    EXPECT_TRUE(QFileInfo(blobs).isDir());

    WaitFor(service.Save(blobs, QStringLiteral("blob-1"), QByteArray("first content")));
    // The second content is shorter on purpose: written over the first without truncating, the
    // file would read "secondcontent".
    WaitFor(service.Save(blobs, QStringLiteral("blob-1"), QByteArray("second")));
    EXPECT_EQ(ReadFile(blobs + QStringLiteral("/blob-1")), QByteArray("second"));
    EXPECT_EQ(WaitFor(service.ReadFile(blobs + QStringLiteral("/blob-1"))), QByteArray("second"));
    // Other names become folders directly below the data folder, beside blobs and not inside it.
    EXPECT_EQ(WaitFor(service.CreateOrOpenPath(QStringLiteral("other"))), temporary.filePath(QStringLiteral("data/other")));

    WaitFor(service.Delete(blobs, QStringLiteral("blob-1")));
    EXPECT_FALSE(QFileInfo::exists(blobs + QStringLiteral("/blob-1")));
    EXPECT_TRUE(crashReporter->Exceptions().isEmpty());
}

TEST_F(FolderServicesTest, MissingBlobFilesAreReportedNotRaised)
{
    DesktopBlobPathService service(folders, crashReporter);
    const QString blobs = WaitFor(service.GetPath());
    // WaitFor would rethrow an exception from the service, so reaching the next line already shows
    // that nothing was raised.
    EXPECT_FALSE(WaitFor(service.ReadFile(blobs + QStringLiteral("/missing"))).has_value());
    WaitFor(service.Delete(blobs, QStringLiteral("missing")));
    WaitFor(service.Delete(blobs, QStringLiteral("../escape")));
    const QStringList reports = crashReporter->Exceptions();
    // One report for each call, in call order: the failed read, the delete of a missing file, and
    // the delete whose name is refused because it holds a separator.
    ASSERT_EQ(reports.size(), 3);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("FileNotFoundException"))) << reports[0].toStdString();
    EXPECT_TRUE(reports[1].contains(QStringLiteral("FileNotFoundException"))) << reports[1].toStdString();
    EXPECT_TRUE(reports[2].contains(QStringLiteral("ArgumentException"))) << reports[2].toStdString();
}

TEST_F(FolderServicesTest, ABlobFileNameNeverReachesAnotherFolder)
{
    DesktopBlobPathService service(folders, crashReporter);
    const QString blobs = WaitFor(service.GetPath());
    // ".." has no separator and still names another folder, so checking for slashes alone would
    // let it through.
    for (const QString& name : {QStringLiteral("../escaped"), QStringLiteral("sub/file"), QStringLiteral("..")})
        EXPECT_THROW(WaitFor(service.Save(blobs, name, QByteArray("x"))), Lumivast::Common::System::ArgumentException);
    EXPECT_FALSE(QFileInfo::exists(temporary.filePath(QStringLiteral("data/escaped"))));
    // Save does not create the folder it is given; a missing one is an IOException for the caller,
    // not a report.
    EXPECT_THROW(WaitFor(service.Save(temporary.filePath(QStringLiteral("nowhere")), QStringLiteral("f"), "x")),
                 Lumivast::Common::System::IOException);
}

TEST_F(FolderServicesTest, TheCacheCleanerLeavesEveryBlobFile)
{
    DesktopBlobPathService service(folders, crashReporter);
    const QString blobs = WaitFor(service.GetPath());
    WriteFile(blobs + QStringLiteral("/kept"), "x");
    DesktopCacheCleanerService cleaner;
    // Neither an empty list nor one with an unrelated id names this file, so a cleaner that
    // deleted whatever is not listed would remove it in both calls.
    WaitFor(cleaner.CleanCacheExceptFor({}));
    WaitFor(cleaner.CleanCacheExceptFor({QUuid::createUuid()}));
    EXPECT_TRUE(QFileInfo::exists(blobs + QStringLiteral("/kept")));
}
