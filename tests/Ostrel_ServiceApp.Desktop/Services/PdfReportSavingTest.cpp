// Report file names built from hostile mould and checklist names, saved through the PDF folder
// service: every file lands directly in the mould's folder.

#include "Ostrel_ServiceApp.Desktop/Services/DesktopPdfPathService.h"

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfReportRenderer.h"

#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingCrashReporter.h"
#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingLauncher.h"
#include "tests/support/AsyncTest.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Ostrel_ServiceApp::Core::Shared::Pdf::PdfReportRenderer;
using Ostrel_ServiceApp::Desktop::Services::DesktopPdfPathService;
using Ostrel_ServiceApp::Desktop::Services::LocalFolders;
namespace Snap = Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot;

// Passes each pair of names through the real file name builder and the real service, then lists
// every file in the temporary directory to see where it landed.
TEST(PdfReportSavingTest, HostileMouldAndChecklistNamesStayInsideTheMouldFolder)
{
    QTemporaryDir temporary;
    DesktopPdfPathService service(LocalFolders(temporary.filePath(QStringLiteral("data"))),
                                  std::make_shared<Ostrel_ServiceApp::Testing::RecordingLauncher>(),
                                  std::make_shared<Ostrel_ServiceApp::Testing::RecordingCrashReporter>());
    const QUuid mouldId = QUuid::createUuid();
    // The expected folder comes from the mould's id alone, so the mould's name can influence only
    // the file name.
    const QString mouldFolder =
        temporary.filePath(QStringLiteral("data/PDF/") + DesktopPdfPathService::MouldFolderName(mouldId));
    // One fixed time for all reports, so their file names can differ only through the mould and
    // checklist names.
    const QDateTime now(QDate(2024, 3, 3), QTime(14, 5, 9));

    // Relative climbs, bare "..", an absolute path, backslashes, a line break, and characters some
    // file systems reject.
    const std::vector<std::pair<QString, QString>> names = {
        {QStringLiteral("../../../outside"), QStringLiteral("x")},
        {QStringLiteral(".."), QStringLiteral("..")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("a\\..\\b")},
        {QStringLiteral("Form\n12"), QStringLiteral("Prüfung <neu>?")},
    };
    for (const auto& [mouldName, checklistName] : names) {
        Snap::MouldSnapshot mould;
        mould.Name = mouldName;
        const QString fileName =
            PdfReportRenderer::CreateFileName(mould, Snap::ChecklistSnapshot{checklistName, {}}, now);
        Lumivast::Testing::WaitFor(service.SavePDF(QByteArray("%PDF-1.4"), fileName, mouldId));
    }

    QStringList everywhere;
    // The search starts above the data folder, so a file that climbed out of PDF but stayed in the
    // temporary directory is still found and fails the folder comparison.
    QDirIterator all(temporary.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext())
        everywhere << QFileInfo(all.next()).absolutePath();
    // Catches what the comparison can't: a file written outside the temporary directory, or two
    // reports that shared a name and replaced each other, leaves fewer than four.
    ASSERT_EQ(everywhere.size(), static_cast<qsizetype>(names.size()));
    for (const QString& folder : everywhere)
        EXPECT_EQ(folder, QFileInfo(mouldFolder).absoluteFilePath());
}

} // namespace
