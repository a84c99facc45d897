/*
 * Follows one SynchronizationInfo through a run: progress reports, collected exceptions,
 * cancellation and the end. The info keeps its own progress and stop state but takes its outcome
 * from the parameter it shares with the run. Ending takes two calls, SetFinished to mark it and
 * CompleteSynchronizationTask to release those who wait.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationInfo.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {
namespace {

using ContentModel::Progress::ProgressState;

class SynchronizationInfoTest : public ::testing::Test
{
protected:
    // Parameter and Settings must stay above Info, which is initialised from them and throws if
    // either is null.
    SynchronizationParameterPtr Parameter =
        std::make_shared<SynchronizationParameter>(SynchronizationDirection::Both, SynchronizationParameter::EntityBuilderList{});
    std::shared_ptr<const SynchronizationSettings> Settings =
        std::make_shared<const SynchronizationSettings>(SynchronizationDirection::Incoming);
    SynchronizationInfo Info{Parameter, Settings};
};

TEST_F(SynchronizationInfoTest, ProgressIsStoredBeforeSubscribersHearOfItWithTheInfoAsSender)
{
    EXPECT_FALSE(Info.Progress().has_value());
    std::vector<int> heard;
    // Kept in a named variable so that the subscription lasts through both advances below.
    const auto subscription = Info.OnProgressChanged.SubscribeScoped(
        [&](const SynchronizationInfo& sender, const ProgressState& state) {
            EXPECT_EQ(&sender, &Info);
            // Whoever is told reads the new state from the info already.
            ASSERT_TRUE(sender.Progress().has_value());
            EXPECT_EQ(sender.Progress()->CurrentStep(), state.CurrentStep());
            heard.push_back(state.CurrentStep());
        });
    Info.AdvanceProgress(ProgressState(1, 4));
    Info.AdvanceProgress(ProgressState(3, 4));
    // No event loop runs between the advances and this check, so subscribers are called directly
    // from within AdvanceProgress.
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
    EXPECT_EQ(Info.Progress()->TotalSteps(), 4);
}

TEST_F(SynchronizationInfoTest, OutcomeFollowsTheRunsExceptionsAndItsOwnCancellation)
{
    EXPECT_EQ(Info.Settings(), Settings);
    EXPECT_EQ(Info.Parameter(), Parameter);
    EXPECT_TRUE(Info.Success());
    EXPECT_EQ(Info.ExceptionCount(), 0);
    EXPECT_FALSE(Info.IsCancelled());
    // Fetched before Cancel, to show that a token handed out earlier still sees the stop.
    const std::stop_token token = Info.CancellationToken();

    // The exceptions go to the parameter alone, yet the info's count rises from 0 to 2, so it is
    // read from there and not copied at construction.
    Parameter->AddException(std::make_exception_ptr(Common::System::InvalidOperationException(QStringLiteral("one"))));
    Parameter->AddException(std::make_exception_ptr(Common::System::InvalidOperationException(QStringLiteral("two"))));
    EXPECT_FALSE(Info.Success());
    EXPECT_EQ(Info.ExceptionCount(), 2);

    Info.Cancel();
    EXPECT_TRUE(Info.IsCancelled());
    EXPECT_TRUE(token.stop_requested());
    // Cancelling only requests the stop; the run still has to report its own end.
    EXPECT_FALSE(Info.Finished());

    // The run marks its end before it announces it; its task completes only after that.
    bool ended = false;
    // Takes its inputs as parameters because captures would live in the lambda object and not in
    // the coroutine. Both are references, so the info and the flag must outlive the returned task.
    auto awaitEnd = [](const SynchronizationInfo& info, bool& flag) -> QCoro::Task<> {
        QCoro::Task<> end = info.SynchronizationTask();
        co_await std::move(end);
        flag = true;
    };
    // A QCoro task starts at once, so the coroutine is already waiting for the end when this call
    // returns.
    QCoro::Task<> waiting = awaitEnd(Info, ended);
    Info.SetFinished();
    EXPECT_TRUE(Info.Finished());
    // Gives a resumption that might be queued the chance to run; otherwise the flag could be false
    // merely because no events were handled.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ended);
    Info.CompleteSynchronizationTask();
    Testing::WaitFor(std::move(waiting));
    EXPECT_TRUE(ended);
    // Completing a second time has to be harmless.
    Info.CompleteSynchronizationTask();
    // The end is awaitable also after it happened.
    Testing::WaitFor(Info.SynchronizationTask());
}

// Each argument is left out in turn while the other is valid, so neither check can stand in for
// the other.
TEST_F(SynchronizationInfoTest, ParameterAndSettingsAreRequired)
{
    EXPECT_THROW(SynchronizationInfo(nullptr, Settings), Common::System::ArgumentNullException);
    EXPECT_THROW(SynchronizationInfo(Parameter, nullptr), Common::System::ArgumentNullException);
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
