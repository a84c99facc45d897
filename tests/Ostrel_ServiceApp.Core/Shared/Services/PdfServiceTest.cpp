#include "Ostrel_ServiceApp.Core/Shared/Services/PdfService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IPdfChecklistSource.h"

#include "tests/Ostrel_ServiceApp.Core/Shared/Pdf/PdfTestData.h"
#include "tests/support/AsyncTest.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace Ostrel_ServiceApp::Testing {
namespace {

using Core::Shared::Services::PdfService;
using PdfSnap::PdfEntryStatus;
using PdfSnap::PdfEntryType;

class CountingCrashReporter : public Core::Shared::Services::ICrashReporter
{
public:
    void CaptureException(std::exception_ptr) noexcept override { ++exceptions; }
    void CaptureMessage(const QString&, Lumivast::Common::Debugging::Severity) noexcept override { ++messages; }
    std::atomic<int> exceptions = 0;
    std::atomic<int> messages = 0;
};

class FixedSource : public Core::Shared::Services::IPdfChecklistSource
{
public:
    QCoro::Task<QList<PdfSnap::ChecklistSnapshot>> LoadChecklists(PdfSnap::MouldSnapshot mould) override
    {
        loadedFor = mould.Id;
        loadThread = QThread::currentThread();
        if (fail)
            throw Lumivast::Common::System::InvalidOperationException(QStringLiteral("database closed"));
        co_return checklists;
    }
    QList<PdfSnap::ChecklistSnapshot> checklists;
    bool fail = false;
    QUuid loadedFor;
    QThread* loadThread = nullptr;
};

TEST(PdfServiceTest, LoadsOnTheCallersThreadRendersOffItAndReturnsTheDocuments)
{
    auto source = std::make_shared<FixedSource>();
    source->checklists = {PdfSnap::ChecklistSnapshot{QStringLiteral("Wartung"),
                                                     {Entry(PdfEntryType::Normal, PdfEntryStatus::Finished)}},
                          PdfSnap::ChecklistSnapshot{QStringLiteral("Leer"), {}}};
    auto crashes = std::make_shared<CountingCrashReporter>();
    PdfService service(source, crashes);
    Lumivast::Testing::EventLoopTicker ticker;
    const auto report = Lumivast::Testing::WaitFor(service.GeneratePDFsForMould(Mould()));
    EXPECT_EQ(source->loadedFor, Mould().Id);
    EXPECT_EQ(source->loadThread, QThread::currentThread());
    EXPECT_FALSE(report.Incomplete);
    ASSERT_EQ(report.Documents.size(), 1);
    EXPECT_TRUE(report.Documents[0].Bytes.startsWith("%PDF-"));
    EXPECT_EQ(crashes->exceptions, 0);
    EXPECT_GT(ticker.Ticks(), 0) << "the event loop kept running while the report was rendered";
}

TEST(PdfServiceTest, FailuresComeBackAsAnIncompleteReportAndOneCrashReport)
{
    auto crashes = std::make_shared<CountingCrashReporter>();
    {
        auto source = std::make_shared<FixedSource>();
        source->fail = true;
        PdfService service(source, crashes);
        const auto report = Lumivast::Testing::WaitFor(service.GeneratePDFsForMould(Mould()));
        EXPECT_TRUE(report.Incomplete);
        EXPECT_EQ(report.Reason, QStringLiteral("database closed"));
        EXPECT_TRUE(report.Documents.isEmpty());
        EXPECT_EQ(crashes->exceptions, 1);
    }
    {
        auto source = std::make_shared<FixedSource>();
        PdfSnap::EntrySnapshot broken = Entry(PdfEntryType::Normal, PdfEntryStatus::Finished);
        broken.Result->Images = {PdfSnap::PhotoSnapshot{QByteArray("garbage"), {}}};
        source->checklists = {PdfSnap::ChecklistSnapshot{QStringLiteral("Eins"),
                                                         {Entry(PdfEntryType::Normal, PdfEntryStatus::Finished)}},
                              PdfSnap::ChecklistSnapshot{QStringLiteral("Zwei"), {broken}}};
        PdfService service(source, crashes);
        const auto report = Lumivast::Testing::WaitFor(service.GeneratePDFsForMould(Mould()));
        EXPECT_TRUE(report.Incomplete);
        EXPECT_EQ(report.Documents.size(), 1);
        EXPECT_EQ(crashes->exceptions, 2);
    }
}

} // namespace
} // namespace Ostrel_ServiceApp::Testing
