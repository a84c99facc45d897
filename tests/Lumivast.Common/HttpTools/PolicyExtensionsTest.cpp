/*
 * Checks how a task that is already running behaves under an execution policy, and what the
 * refresh exception carries. The policy receives an action it may call repeatedly, but the work
 * behind it has been started once by the caller, so a retry can only see the same outcome again.
 * Two counters make this visible: one for starts of the work and one for attempts by the policy.
 */
#include "tests/support/AsyncTest.h"

#include "Lumivast.Common/HttpTools/CouldNotRefreshException.h"
#include "Lumivast.Common/HttpTools/NoOpAsyncPolicy.h"
#include "Lumivast.Common/HttpTools/PolicyExtensions.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Delay.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::HttpTools {
namespace {

using namespace std::chrono_literals;

// Tries the work up to `attempts` times, as a retry policy does.
class RetryPolicy final : public IAsyncPolicy
{
public:
    explicit RetryPolicy(int attempts) : _attempts(attempts) {}
    using IAsyncPolicy::ExecuteAsync;

    // Takes a function and not a task because a task runs only once, while each call of the
    // function supplies something new to await.
    QCoro::Task<> ExecuteAsync(std::function<QCoro::Task<>()> action, std::stop_token) override
    {
        for (int attempt = 1;; ++attempt) {
            ++Calls;
            try {
                co_await action();
                co_return;
            } catch (...) {
                // On the last attempt the current exception is passed on unchanged. The check
                // follows the attempt, so the action runs at least once even if the limit is below
                // one.
                if (attempt >= _attempts)
                    throw;
            }
        }
    }

    // Counts attempts, failed ones included, and not calls of ExecuteAsync.
    int Calls = 0;

private:
    int _attempts;
};

QCoro::Task<int> CountedWork(int* starts, bool fail)
{
    // Counted before the first suspension, so the start is recorded as soon as the function is
    // called, before a policy is involved.
    ++*starts;
    // Keeps the work unfinished while it is handed to the policy, so that the test really covers a
    // running task.
    co_await Threading::Delay(10ms);
    if (fail)
        throw System::IOException(QStringLiteral("down"));
    co_return 42;
}

QCoro::Task<int> Finished()
{
    co_return 1;
}

QCoro::Task<> CountedVoidWork(int* starts)
{
    ++*starts;
    co_await Threading::Delay(10ms);
}

TEST(PolicyExtensionsTest, ARetryingPolicyReplaysTheOneOutcomeOfTheRunningTask)
{
    int starts = 0;
    const auto retry = std::make_shared<RetryPolicy>(3);
    EXPECT_EQ(Lumivast::Testing::WaitFor(PolicyExtensions::WithAsyncPolicy(CountedWork(&starts, false), retry)), 42);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(retry->Calls, 1);

    // The counter is shared with the successful run above and must start from zero again.
    starts = 0;
    const auto failingRetry = std::make_shared<RetryPolicy>(3);
    try {
        Lumivast::Testing::WaitFor(PolicyExtensions::WithAsyncPolicy(CountedWork(&starts, true), failingRetry));
        FAIL() << "no failure";
    } catch (const System::IOException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("down"));
    }
    EXPECT_EQ(starts, 1) << "the policy started the operation again";
    // Three attempts against one start: the second and third received the stored failure.
    EXPECT_EQ(failingRetry->Calls, 3);
}

TEST(PolicyExtensionsTest, TasksWithoutResultAndTheNoOpPolicy)
{
    int starts = 0;
    Lumivast::Testing::WaitFor(PolicyExtensions::WithAsyncPolicy(CountedVoidWork(&starts), std::make_shared<NoOpAsyncPolicy>()));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Lumivast::Testing::WaitFor(PolicyExtensions::WithAsyncPolicy(CountedWork(&starts, false),
                                                                           std::make_shared<NoOpAsyncPolicy>())),
              42);
    EXPECT_THROW(Lumivast::Testing::WaitFor(PolicyExtensions::WithAsyncPolicy(Finished(), nullptr)),
                 System::ArgumentNullException);
}

TEST(CouldNotRefreshExceptionTest, KeepsResponseMessageAndCause)
{
    const auto response = std::make_shared<Net::Http::HttpResponse>(400);
    CouldNotRefreshException plain(response, QStringLiteral("no new token"));
    EXPECT_EQ(plain.Response(), response);
    EXPECT_EQ(plain.Message(), QStringLiteral("no new token"));

    const auto cause = std::make_exception_ptr(System::IOException(QStringLiteral("refresh failed")));
    // A null response and an empty message are both accepted and must be kept as given, with no
    // default text in their place.
    CouldNotRefreshException withCause(nullptr, cause, QStringLiteral(""));
    EXPECT_EQ(withCause.Response(), nullptr);
    EXPECT_EQ(withCause.Message(), QStringLiteral(""));
    // Comparing exception pointers checks that it is the very same exception object, not merely an
    // equal one.
    EXPECT_EQ(withCause.InnerException(), cause);
    withCause.SetResponse(response);
    EXPECT_EQ(withCause.Response(), response);
}

} // namespace
} // namespace Lumivast::Common::HttpTools
