/*
 * Checks how the shared manager lists the living registered bags as text, writes that list to the
 * debug log, and runs a single background loop that repeats the dump. The fixture captures log
 * entries, so results are read back as counts of debug messages. Both tests use the same manager
 * and loop, so a bag left alive or a loop left running would disturb whichever test comes next.
 */
#include "Lumivast.Common/Disposables/DisposableBagsManager.h"

#include "Lumivast.Common/Disposables/DisposableBag.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/Lumivast.Common/Debugging/LogCapture.h"

#include <QThread>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace Lumivast::Common;
using Debugging::Severity;
using Disposables::DisposableBag;
using Disposables::DisposableBagsManager;

class DisposableBagsManagerTest : public ::testing::Test
{
protected:
    // Matches on a part of the message, so a dump is counted by its heading whatever bags it lists
    // below.
    [[nodiscard]] int DebugEntriesWith(const QString& text) const
    {
        int count = 0;
        for (const auto& entry : log.Entries())
            count += entry.Severity == Severity::Debug && entry.Message.contains(text) ? 1 : 0;
        return count;
    }

    Debugging::Testing::LogCapture log;
};

TEST_F(DisposableBagsManagerTest, ReportsTheLivingRegisteredBags)
{
    auto& manager = DisposableBagsManager::Instance();
    ASSERT_EQ(manager.ToString(), QStringLiteral("")) << "bags of other tests are still alive";
    // With no living bag a dump logs nothing, not even a heading.
    manager.Dump();
    EXPECT_TRUE(log.Entries().empty());

    auto first = DisposableBag::Create();
    // Passing false keeps this bag out of the list although it is alive.
    auto unregistered = DisposableBag::Create(false);
    auto second = DisposableBag::Create();
    second->Dispose(); // a disposed bag unregisters itself

    // Three bags were created, but one never registered and one is disposed, so the count is 1 and
    // only the text of first follows.
    EXPECT_EQ(manager.ToString(),
              QStringLiteral("1 living disposable bags:\n") + first->ToString() + QLatin1Char('\n'));

    auto third = DisposableBag::Create();
    EXPECT_TRUE(manager.ToString().startsWith(QStringLiteral("2 living disposable bags:\n")));
    manager.Dump();
    EXPECT_EQ(DebugEntriesWith(QStringLiteral("2 living disposable bags:")), 1);

    // Releasing a bag without calling Dispose must take it off the list too.
    first.reset();
    third.reset();
    EXPECT_EQ(manager.ToString(), QStringLiteral(""));
}

TEST_F(DisposableBagsManagerTest, OneDumpLoopAtATime)
{
    // Kept alive on purpose: without a bag the loop would log nothing and the wait below would run
    // to its deadline.
    auto bag = DisposableBag::Create();
    DisposableBagsManager::StartDumpingRegularly(1);
    EXPECT_THROW(
        {
            try {
                DisposableBagsManager::StartDumpingRegularly(1);
            } catch (const System::InvalidOperationException& e) {
                EXPECT_EQ(e.Message(),
                          QStringLiteral("Another regularly dumping task has already been started"));
                // Rethrown so that EXPECT_THROW still sees the exception after its message was
                // checked.
                throw;
            }
        },
        System::InvalidOperationException);

    // The loop dumps from its own thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Two dumps show that the loop repeats. The deadline turns a silent loop into a failed check
    // instead of a hanging test.
    while (DebugEntriesWith(QStringLiteral("living disposable bags:")) < 2
           && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(1);
    EXPECT_GE(DebugEntriesWith(QStringLiteral("living disposable bags:")), 2);

    // The returned future is awaited because a new loop may start only when the old one is gone.
    DisposableBagsManager::StopDumpingRegularly().waitForFinished();
    EXPECT_NO_THROW(DisposableBagsManager::StartDumpingRegularly(1000000));
    // The long wait of this loop ends early on the stop.
    DisposableBagsManager::StopDumpingRegularly().waitForFinished();
    // Without a loop, a stop is finished at once.
    EXPECT_TRUE(DisposableBagsManager::StopDumpingRegularly().isFinished());
}

} // namespace
