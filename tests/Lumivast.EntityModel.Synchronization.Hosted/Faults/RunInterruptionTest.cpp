/*
 * Disturbs a hosted run while a delay fault holds back its second page, once by closing the
 * connectivity gate and once by editing a row which that page carries. The fault has to be in
 * place before RequestSync, because the run is under way as soon as that call returns its info.
 * Both tests then wait on the task of that same info, so the timers act in the middle of the run.
 * A later undisturbed run has to bring client and server together.
 */
#include "tests/Lumivast.EntityModel.Synchronization.Hosted/Faults/FaultRunFixture.h"

#include <QElapsedTimer>
#include <QTimer>

namespace Lumivast::EntityModel::Synchronization::Hosted::Testing {
namespace {

using ReferenceServer::FaultKind;
using ReferenceServer::FaultRule;

const QString SyncPath = EngineTestDefinitions::MouldPath + QStringLiteral("/sync");

class RunInterruptionTest : public FaultRunFixture
{
};

TEST_F(RunInterruptionTest, TheGateClosedMidRunCancelsItAndTheNextRunConverges)
{
    MakeLocalChanges();
    ChangeServer();
    // The delay must stay longer than the 8000 ms bound below: the gate closes after 500 ms, and a
    // run that sat out the page would need at least 10 s and miss the bound.
    Server.Faults().Add(FaultRule{.Kind = FaultKind::Delay, .Path = SyncPath, .Page = 2, .Delay = 10s});
    QElapsedTimer clock;
    clock.start();
    const auto info = Lumivast::Testing::WaitFor(Engine->SynchronizationService()->RequestSync(nullptr));
    ASSERT_NE(info, nullptr);
    QTimer::singleShot(500ms, [&] { Engine->SynchronizationLock()->SetInternetAvailable(false); });
    Lumivast::Testing::WaitFor(info->SynchronizationTask(), 30s);

    EXPECT_LT(clock.elapsed(), 8000) << "the run waited for the delayed page";
    EXPECT_TRUE(info->Finished());
    EXPECT_FALSE(info->Success());
    ExpectReadableFailures(info);
    ExpectNoLocalChangeLost();
    // With the gate still closed a request gives null and no run, so the gate is opened again
    // before RunToEnd.
    EXPECT_EQ(Lumivast::Testing::WaitFor(Engine->SynchronizationService()->RequestSync(nullptr)), nullptr);

    Server.Faults().Clear();
    Engine->SynchronizationLock()->SetInternetAvailable(true);
    const auto next = RunToEnd();
    ASSERT_NE(next, nullptr);
    // A different info shows that a new run was started and the cancelled one was not handed out
    // again.
    EXPECT_NE(next, info);
    EXPECT_TRUE(next->Success()) << Failures(next);
    ExpectConverged();
}

TEST_F(RunInterruptionTest, ALocalEditMadeWhileTheRunDownloadsTheSameRowIsKeptAndUploadedNext)
{
    ChangeServer(); // the second page brings the server's change of the sixth mould
    Server.Faults().Add(FaultRule{.Kind = FaultKind::Delay, .Path = SyncPath, .Page = 2, .Delay = 1500ms});
    // The watcher below searches this log for page=2, so a request left from an earlier run would
    // trigger the edit too early.
    Server.ClearRequestLog();
    const auto info = Lumivast::Testing::WaitFor(Engine->SynchronizationService()->RequestSync(nullptr));
    ASSERT_NE(info, nullptr);
    const QUuid edited = ServerIds[5];
    const auto repository = Moulds();
    bool editedDuringRun = false;
    // The edit is made once the delayed second page has been asked for, so the run is past its
    // uploads and in the middle of the download of that type.
    QTimer watch;
    watch.setInterval(5ms);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        bool secondPageAsked = false;
        for (const auto& request : Server.RequestLog(SyncPath))
            secondPageAsked = secondPageAsked || request.Query.contains(QStringLiteral("page=2"));
        if (!secondPageAsked)
            return;
        // Stopped before the edit starts, since a further tick would find the same request in the
        // log and edit again.
        watch.stop();
        Lumivast::Testing::RunAsync([&]() -> QCoro::Task<> {
            QCoro::Task<std::vector<std::shared_ptr<Synchronization::Tests::Mould>>> fetched = repository->Fetch();
            const auto rows = co_await std::move(fetched);
            for (const auto& row : rows) {
                if (row->Id != edited)
                    continue;
                row->Name = QStringLiteral("L-during-download");
                QCoro::Task<bool> updated = repository->Update(row);
                // True only when the update succeeded and the run was still going afterwards; an
                // edit that came too late would prove nothing about the download.
                editedDuringRun = co_await std::move(updated) && !info->Finished();
            }
        });
    });
    watch.start();
    Lumivast::Testing::WaitFor(info->SynchronizationTask(), 30s);
    ASSERT_TRUE(editedDuringRun);
    Updated[edited] = QStringLiteral("L-during-download");

    EXPECT_TRUE(info->Success()) << Failures(info);
    const auto local = LocalMould(edited);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->Name, QStringLiteral("L-during-download")) << "the download overwrote the local edit";
    // The run succeeded but its uploads were over before the edit, so the row still waits for the
    // next run.
    EXPECT_EQ(local->SyncStatus, QStringLiteral("update"));
    ExpectNoLocalChangeLost();

    ExpectNextRunConverges();
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Hosted::Testing
