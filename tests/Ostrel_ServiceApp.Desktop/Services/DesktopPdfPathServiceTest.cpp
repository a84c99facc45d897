/*
 * Tests how PDF reports are stored, listed and launched per mould. The service works on real files
 * in a temporary folder, while a recording launcher and a recording crash reporter show what it
 * tried to open and what it reported. Its calls are asynchronous, so the tests pass them through
 * WaitFor() before looking at the disk or at the fakes.
 */
#include "Ostrel_ServiceApp.Desktop/Services/DesktopPdfPathService.h"

#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingCrashReporter.h"
#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingLauncher.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "tests/support/AsyncTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Desktop::Services;
using Ostrel_ServiceApp::Core::Shared::Services::PdfFileEntry;
using Ostrel_ServiceApp::Testing::RecordingCrashReporter;
using Ostrel_ServiceApp::Testing::RecordingLauncher;
using Lumivast::Testing::WaitFor;

namespace {

class DesktopPdfPathServiceTest : public ::testing::Test
{
protected:
    // Must stay the first member: the service's data folder and mouldFolder are built from its
    // path during construction. The two fakes likewise come before the service that receives them.
    QTemporaryDir temporary;
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::shared_ptr<RecordingCrashReporter> crashReporter = std::make_shared<RecordingCrashReporter>();
    DesktopPdfPathService service{LocalFolders(temporary.filePath(QStringLiteral("data"))), launcher, crashReporter};
    const QUuid mouldId = QUuid(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    // The id is given in upper case with braces, but the folder name is lower case without them:
    // 32 hex digits and 4 hyphens, the 36 characters checked below.
    const QString mouldFolder = temporary.filePath(QStringLiteral("data/PDF/6f9619ff-8b86-d011-b42d-00c04fc964ff"));

    // Returns the names in the order the service lists them, without sorting, so callers can test
    // that order. It also checks that each full path is the mould's folder plus the file name.
    QStringList Names()
    {
        QStringList names;
        for (const PdfFileEntry& entry : WaitFor(service.GetFilePathsForMouldId(mouldId))) {
            EXPECT_EQ(entry.FullPath, mouldFolder + u'/' + entry.FileName);
            names << entry.FileName;
        }
        return names;
    }
};

} // namespace

TEST_F(DesktopPdfPathServiceTest, AMouldWithoutReportsHasAnEmptyListAndAnEmptyFolder)
{
    EXPECT_TRUE(WaitFor(service.GetFilePathsForMouldId(mouldId)).isEmpty());
    // Nothing was saved before, so the listing itself must have created the folder.
    EXPECT_TRUE(QFileInfo(mouldFolder).isDir());
    EXPECT_EQ(DesktopPdfPathService::MouldFolderName(mouldId).size(), 36);
}

TEST_F(DesktopPdfPathServiceTest, ReportsAreReplacedByNameAndListedNewestFirst)
{
    WaitFor(service.SavePDF(QByteArray("first"), QStringLiteral("b_report.pdf"), mouldId));
    // The pauses give the files distinct modification times; with equal times the newest-first
    // order would be undefined.
    QThread::msleep(20);
    WaitFor(service.SavePDF(QByteArray("second"), QStringLiteral("a_report.pdf"), mouldId));
    QThread::msleep(20);
    WaitFor(service.SavePDF(QByteArray("third"), QStringLiteral("c_report.pdf"), mouldId));
    QThread::msleep(20);
    WaitFor(service.SavePDF(QByteArray("again"), QStringLiteral("b_report.pdf"), mouldId));

    QFile replaced(mouldFolder + QStringLiteral("/b_report.pdf"));
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), QByteArray("again"));
    // Saving b_report.pdf again makes it the newest, so the order is b, c, a. Sorting by name
    // would give a, b, c, and keeping the time of its first save would give c, a, b.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("b_report.pdf"), QStringLiteral("c_report.pdf"),
                                    QStringLiteral("a_report.pdf")}));
}

TEST_F(DesktopPdfPathServiceTest, OnlyFilesDirectlyInTheMouldFolderAreListed)
{
    (void)WaitFor(service.GetFilePathsForMouldId(mouldId));
    ASSERT_TRUE(QDir().mkpath(mouldFolder + QStringLiteral("/sub")));
    QFile other(mouldFolder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    QFile nested(mouldFolder + QStringLiteral("/sub/hidden.pdf"));
    ASSERT_TRUE(nested.open(QIODevice::WriteOnly));
    // notes.txt is expected, so the listing doesn't filter by extension. The folder sub and the
    // file inside it are left out.
    EXPECT_EQ(Names(), QStringList{QStringLiteral("notes.txt")});
}

TEST_F(DesktopPdfPathServiceTest, AReportNameNeverReachesAnotherFolder)
{
    // A parent step, a separator and an empty name are each refused with an exception. Without the
    // check the first would resolve to data/PDF/x.pdf, the path tested afterwards.
    for (const QString& name : {QStringLiteral("../x.pdf"), QStringLiteral("a/b.pdf"), QStringLiteral("")})
        EXPECT_THROW(WaitFor(service.SavePDF(QByteArray("x"), name, mouldId)),
                     Lumivast::Common::System::ArgumentException);
    EXPECT_FALSE(QFileInfo::exists(temporary.filePath(QStringLiteral("data/PDF/x.pdf"))));
}

TEST_F(DesktopPdfPathServiceTest, LaunchesOnlyReportsOfThePdfFolderAndNeverFails)
{
    WaitFor(service.SavePDF(QByteArray("%PDF"), QStringLiteral("report.pdf"), mouldId));
    const QString report = mouldFolder + QStringLiteral("/report.pdf");
    EXPECT_TRUE(WaitFor(service.LaunchFile(report)));
    EXPECT_EQ(launcher->OpenedFiles, QStringList{report});

    // Every refusal answers false, so the form can tell the technician.
    launcher->Accepts = false;
    // The launcher is still asked here and declines. That is reported as a message with a level,
    // unlike the refusals below, which are reported as exceptions.
    EXPECT_FALSE(WaitFor(service.LaunchFile(report)));
    EXPECT_EQ(crashReporter->Messages(), QStringList{QStringLiteral("Can't launch File for Path %1!").arg(report)});
    EXPECT_EQ(crashReporter->Levels().value(0), Lumivast::Common::Debugging::Severity::Error);
    launcher->Accepts = true;

    // Outside the folder, also through ".." or a link inside that points out: refused, reported.
    const QString outside = temporary.filePath(QStringLiteral("outside.pdf"));
    QFile outsideFile(outside);
    ASSERT_TRUE(outsideFile.open(QIODevice::WriteOnly));
    outsideFile.close();
    // The link's own path lies in the mould's folder, so comparing path text isn't enough; its
    // target has to be resolved.
    ASSERT_TRUE(QFile::link(outside, mouldFolder + QStringLiteral("/link.pdf")));
    EXPECT_FALSE(WaitFor(service.LaunchFile(outside)));
    // Three steps up from data/PDF/<id> lead to the temporary folder, so this names the same
    // outside file although it starts with the mould's folder.
    EXPECT_FALSE(WaitFor(service.LaunchFile(mouldFolder + QStringLiteral("/../../../outside.pdf"))));
    EXPECT_FALSE(WaitFor(service.LaunchFile(mouldFolder + QStringLiteral("/link.pdf"))));
    // A file that is gone.
    QFile::remove(report);
    EXPECT_FALSE(WaitFor(service.LaunchFile(report)));

    // The accepted and the declined launch. The four refused paths never got to the launcher.
    EXPECT_EQ(launcher->OpenedFiles.size(), 2);
    const QStringList reports = crashReporter->Exceptions();
    ASSERT_EQ(reports.size(), 4);
    // The reports follow the order of the calls: outside path, parent steps and link first, then
    // the removed file.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(reports[i].contains(QStringLiteral("UnauthorizedAccessException"))) << reports[i].toStdString();
    EXPECT_TRUE(reports[3].contains(QStringLiteral("FileNotFoundException"))) << reports[3].toStdString();
}
