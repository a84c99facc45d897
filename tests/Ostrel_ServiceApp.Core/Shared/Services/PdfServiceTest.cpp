// The report of a mould from the seeded user database (on real files), through a checklist
// provider of the report's own: which checklists get a document, failures, threads, and saving
// the documents into the mould's folder.

#include "Ostrel_ServiceApp.Core/Shared/Services/PdfService.h"

#include "tests/Ostrel_ServiceApp.Core/Shared/Pdf/PdfTestData.h"
#include "tests/Ostrel_ServiceApp.Core/Shared/Pdf/Poppler.h"
#include "tests/Ostrel_ServiceApp.Core/Shared/Services/FakeChecklistImageService.h"
#include "tests/Ostrel_ServiceApp.Core/support/SeededChecklists.h"
#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingCrashReporter.h"
#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingLauncher.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopPdfPathService.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace Ostrel_ServiceApp::Testing {
namespace {

using namespace Core::Shared::Services;
using Core::Dashboard::Presentation::MouldViewModel;
using Core::Shared::Pdf::PdfReport;
using Lumivast::Testing::WaitFor;
using Records = Core::Shared::Services::Sync::Models::ChecklistResult;
using namespace Qt::StringLiterals;

// A fixed time makes the file names predictable: it becomes the prefix "2024-03-03-14-05-09", with
// single digits padded to two.
const QDateTime Now(QDate(2024, 3, 3), QTime(14, 5, 9));

class PdfServiceTest : public ::testing::Test
{
protected:
    // Maps a fresh view model on each call, so a test can rename its mould without changing the
    // seeded row.
    std::shared_ptr<MouldViewModel> SeededMould() const { return Mapper->Map<MouldViewModel>(*Seed.MouldRow); }

    PdfReport Report(const std::shared_ptr<MouldViewModel>& mould) { return WaitFor(Service.GeneratePDFsForMould(mould)); }

    //! The clock the renderer reads, noting the thread it is read on.
    QDateTime Clock()
    {
        // The clock is read on pool threads, so the list is guarded here. The tests read it
        // without the lock, but only after the report has been awaited.
        const std::lock_guard lock(_mutex);
        ClockThreads << QThread::currentThread();
        return Now;
    }

    Core::Tests::SeededChecklists Seed;
    std::shared_ptr<Core::Tests::FakeChecklistImageService> Images = std::make_shared<Core::Tests::FakeChecklistImageService>();
    std::shared_ptr<Mapping::MapperService> Mapper = std::make_shared<Mapping::MapperService>(Seed.Translations);
    //! The report's own provider, as the application gives it one.
    std::shared_ptr<ChecklistProvider> Provider = std::make_shared<ChecklistProvider>(
        Seed.Checklists, Mapper, Images, Seed.Spareparts, Seed.ErosionLabels, Seed.Measurements, Seed.Layers, Seed.Pressures);
    std::shared_ptr<RecordingCrashReporter> Crashes = std::make_shared<RecordingCrashReporter>();
    // The lambda reaches ClockThreads and _mutex, which are constructed after Service. That works
    // because the clock is read while rendering, not while the service is being built.
    PdfService Service{Provider, Crashes, [this] { return Clock(); }};
    QList<QThread*> ClockThreads;

private:
    std::mutex _mutex;
};

TEST_F(PdfServiceTest, OnlyChecklistsWithAReportedEntryGetADocumentOnceTheProviderCreatedTheMissingResults)
{
    // "Vorprüfung" has finished entries; every result of "Endprüfung" is None or missing, and
    // opening the mould stores the missing ones as None, so it gets no document.
    const std::size_t storedBefore =
        WaitFor(Seed.Db.Database()->Table<Records>().ToListAsync()).size();
    // The count above has to be taken first, because generating the report itself adds rows to the
    // table.
    const PdfReport report = Report(SeededMould());

    EXPECT_FALSE(report.Incomplete) << report.Reason.toStdString();
    EXPECT_TRUE(Crashes->Exceptions().isEmpty());
    ASSERT_EQ(report.Documents.size(), 1);
    EXPECT_EQ(report.Documents[0].FileName, u"2024-03-03-14-05-09_Kokille 100_Vorprüfung.pdf"_s);
    // The mould page and one page per entry of the checklist.
    EXPECT_EQ(PageCount(report.Documents[0].Bytes), 7);
    const QString text = Poppler(u"pdftotext"_s, {u"-layout"_s}, report.Documents[0].Bytes);
    for (const QString& expected : {u"Kokille 100 - Vorprüfung - 03.03.2024"_s, u"Riss am Rand"_s, u"Härte vorher"_s,
                                    u"Schicht links"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // The footers' page numbers (the text tool drops the blanks around the slash).
    const QString packed = QString(text).remove(u' ');
    EXPECT_TRUE(packed.contains(u"1/7"_s) && packed.contains(u"7/7"_s)) << text.toStdString();
    // The report's opening saved the three missing results, as the screens' opening does.
    EXPECT_EQ(WaitFor(Seed.Db.Database()->Table<Records>().ToListAsync()).size(), storedBefore + 3);
}

TEST_F(PdfServiceTest, LoadsOnTheCallersThreadRendersOffItAndKeepsTheEventLoopRunning)
{
    // Has to exist before the report starts, or it would miss the ticks during rendering.
    Lumivast::Testing::EventLoopTicker ticker;
    const PdfReport report = Report(SeededMould());
    ASSERT_EQ(report.Documents.size(), 1);
    // Together with the check on ClockThreads below, this keeps the loops from passing on empty
    // lists.
    ASSERT_FALSE(Provider->Checklist().isEmpty());
    // A QObject belongs to the thread that created it unless it is moved, so this tells where the
    // tree was loaded.
    for (const auto& checklist : Provider->Checklist())
        EXPECT_EQ(checklist->thread(), QThread::currentThread());
    ASSERT_FALSE(ClockThreads.isEmpty());
    for (QThread* thread : ClockThreads)
        EXPECT_NE(thread, QThread::currentThread()) << "the documents are rendered on the thread pool";
    EXPECT_GT(ticker.Ticks(), 0) << "the event loop kept running while the report was rendered";
}

TEST_F(PdfServiceTest, OverlappingReportsEachGetTheChecklistsOfTheirOwnMould)
{
    // Both start at once on the one provider: the second opening must not replace the tree that
    // the first is about to copy.
    QCoro::Task<PdfReport> first = Service.GeneratePDFsForMould(SeededMould());
    // This mould should yield no documents, so a mix-up of the two trees would show in either
    // report: documents here, or none in the first.
    QCoro::Task<PdfReport> second = Service.GeneratePDFsForMould(Mapper->Map<MouldViewModel>(*Seed.MouldWithoutGroup));
    const PdfReport firstReport = WaitFor(std::move(first));
    const PdfReport secondReport = WaitFor(std::move(second));
    EXPECT_FALSE(firstReport.Incomplete || secondReport.Incomplete);
    ASSERT_EQ(firstReport.Documents.size(), 1);
    EXPECT_EQ(firstReport.Documents[0].FileName, u"2024-03-03-14-05-09_Kokille 100_Vorprüfung.pdf"_s);
    EXPECT_TRUE(secondReport.Documents.isEmpty()) << "a mould without service group has no checklists";
}

TEST_F(PdfServiceTest, AFailureComesBackAsAnIncompleteReportWithTheDocumentsBeforeItAndOneCrashReport)
{
    // A finished entry of "Endprüfung" whose photo cannot be decoded: its document fails.
    const auto broken = Seed.Entry(Seed.Second->Id, u"normal"_s, 6, u"Kaputtes Foto"_s);
    // The photo is attached to the result's id, which is why the finished result is created in the
    // same call.
    Images->AddBlob(QByteArray("not a picture"), Seed.Result(broken->Id, u"finished"_s)->Id);

    const PdfReport report = Report(SeededMould());
    EXPECT_TRUE(report.Incomplete);
    EXPECT_FALSE(report.Reason.isEmpty());
    ASSERT_EQ(report.Documents.size(), 1);
    EXPECT_TRUE(report.Documents[0].FileName.endsWith(u"_Vorprüfung.pdf"_s));
    EXPECT_EQ(Crashes->Exceptions().size(), 1);
}

TEST_F(PdfServiceTest, ALoadingFailureOrNoMouldGivesAnEmptyIncompleteReport)
{
    struct Case
    {
        const char* name;
        // A function and not a ready view model, so that the set-up of a case runs when its turn
        // comes.
        std::function<std::shared_ptr<MouldViewModel>()> mould;
    };
    const std::vector<Case> cases = {
        {"nobody signed in",
         [this] {
             // The mould is mapped while the user is still signed in, so what fails is the loading
             // for the report. The sign-out is not undone: cases listed after this one run without
             // a user too.
             auto mould = SeededMould();
             Seed.Db.Users->Current.reset();
             return mould;
         }},
        {"no mould", [] { return std::shared_ptr<MouldViewModel>(); }},
    };
    // The crash reporter is shared by the cases and keeps its entries, so one more is expected
    // each time: 1 after the first case, 2 after the second.
    int reports = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfReport report = Report(c.mould());
        EXPECT_TRUE(report.Incomplete);
        EXPECT_FALSE(report.Reason.isEmpty());
        EXPECT_TRUE(report.Documents.isEmpty());
        EXPECT_EQ(Crashes->Exceptions().size(), ++reports);
    }
}

TEST_F(PdfServiceTest, DocumentsOfAHostileMouldNameAreSavedInsideTheMouldFolder)
{
    QTemporaryDir root;
    Desktop::Services::DesktopPdfPathService folders(Desktop::Services::LocalFolders(root.filePath(u"data"_s)),
                                                     std::make_shared<RecordingLauncher>(), Crashes);
    // The folder is named after the mould's id, not its name, so the expected path is the same for
    // all the names below.
    const QString mouldFolder = QFileInfo(root.filePath(u"data/PDF/"_s
                                                        + Desktop::Services::DesktopPdfPathService::MouldFolderName(
                                                            Seed.MouldRow->Id)))
                                    .absoluteFilePath();
    // The names try parent folders, a bare "..", an absolute path, and backslashes with a line
    // break.
    for (const QString& name : {u"../../../außerhalb"_s, u".."_s, u"/etc/passwd"_s, u"a\\..\\b\n"_s}) {
        SCOPED_TRACE(name.toStdString());
        auto mould = SeededMould();
        mould->SetName(name);
        const PdfReport report = Report(mould);
        ASSERT_EQ(report.Documents.size(), 1);
        const auto& document = report.Documents[0];
        WaitFor(folders.SavePDF(document.Bytes, document.FileName, mould->Id()));
        const QFileInfo saved(QDir(mouldFolder).filePath(document.FileName));
        ASSERT_TRUE(saved.isFile()) << document.FileName.toStdString();
        // Compares the containing folder itself, so a file that landed in a subfolder would fail
        // as well.
        EXPECT_EQ(saved.absolutePath(), mouldFolder);
    }
    // Looks through the whole temporary root, hidden files included, so a file written elsewhere
    // below it is found too.
    QStringList everywhere;
    QDirIterator all(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext())
        everywhere << QFileInfo(all.next()).absolutePath();
    // Four names give four files, all in the one folder. As the clock is fixed, the file names
    // differ by the mould's name alone; two names cleaned to the same text would overwrite each
    // other and leave three.
    EXPECT_EQ(everywhere, QStringList(4, mouldFolder));
}

} // namespace
} // namespace Ostrel_ServiceApp::Testing
