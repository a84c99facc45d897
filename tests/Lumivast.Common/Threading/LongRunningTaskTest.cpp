/*
 * Exercises the forms of LongRunningTask::Start, with and without a state, a result type, a stop
 * token and a given thread pool. Each test starts a small callable, turns the returned future into
 * a value or an exception through Await, and then checks what the callable recorded. Variables
 * that the work writes are read only after its future has been awaited, so the work is done with
 * them by then.
 */
#include "Lumivast.Common/Threading/LongRunningTask.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>

#include <latch>
#include <optional>
#include <thread>

using Lumivast::Common::Threading::LongRunningTask;
namespace System = Lumivast::Common::System;

namespace {

// Awaits the future in a coroutine, as callers do, and rethrows its failure here (a failure
// thrown inside QCoro::waitFor would never end its event loop).
template <typename T>
T Await(QFuture<T> future)
{
    // Written through a reference from inside the coroutine. waitFor returns only once that
    // coroutine has ended, so the local outlives the reference.
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        // Future and references go in as parameters, which are kept in the coroutine frame;
        // captures would stay in the lambda object and tie the body to its lifetime.
        QCoro::waitFor([](QFuture<T> f, std::exception_ptr& e) -> QCoro::Task<void> {
            try {
                co_await f;
            } catch (...) {
                e = std::current_exception();
            }
        }(future, failure));
        if (failure)
            std::rethrow_exception(failure);
    } else {
        // The optional spares T a default constructor. It stays empty when the await throws, so
        // the failure has to be checked before it is dereferenced.
        std::optional<T> result;
        QCoro::waitFor(
            [](QFuture<T> f, std::optional<T>& r, std::exception_ptr& e) -> QCoro::Task<void> {
                try {
                    r = co_await f;
                } catch (...) {
                    e = std::current_exception();
                }
            }(future, result, failure));
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
}

TEST(LongRunningTask, RunsTheWorkOnAThreadOfItsOwnAndDeliversItsResult)
{
    // A default-constructed id names no thread, so the first check shows that the work ran at all
    // and the second that it did not run on the calling thread.
    std::thread::id ranOn;
    QFuture<void> action = LongRunningTask::Start([&ranOn] { ranOn = std::this_thread::get_id(); });
    Await(action);
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());

    EXPECT_EQ(Await(LongRunningTask::Start<int>([] { return 42; })), 42);
}

TEST(LongRunningTask, StateIsPassedToTheWork)
{
    int seen = 0;
    Await(LongRunningTask::Start([&seen](std::any state) { seen = std::any_cast<int>(state); },
                                          std::any(5)));
    EXPECT_EQ(seen, 5);

    const QString text = Await(LongRunningTask::Start<QString>(
        [](std::any state) { return std::any_cast<QString>(state) + QStringLiteral("!"); },
        std::any(QStringLiteral("hi"))));
    EXPECT_EQ(text, QStringLiteral("hi!"));
}

TEST(LongRunningTask, FailureOfTheWorkReachesTheAwaiter)
{
    EXPECT_THROW(Await(LongRunningTask::Start(
                     [] { throw System::InvalidOperationException(QStringLiteral("x")); })),
                 System::InvalidOperationException);
    // The lambda only throws, so without the explicit return type it would be deduced as void and
    // would not fit a function returning int.
    EXPECT_THROW((void)Await(LongRunningTask::Start<int>(
                     []() -> int { throw System::TimeoutException(); })),
                 System::TimeoutException);
}

TEST(LongRunningTask, StopTokenPreventsOnlyAStartThatHasNotHappened)
{
    std::stop_source early;
    early.request_stop();
    std::atomic<bool> ran{false};
    EXPECT_THROW(Await(LongRunningTask::Start([&ran] { ran = true; }, early.get_token())),
                 System::TaskCanceledException);
    EXPECT_FALSE(ran.load());

    std::stop_source late;
    // The latches fix the order: the work reports its start, the stop is requested while the work
    // is blocked, then the work may return. Without them the stop could come before the start and
    // cancel the work.
    std::latch started(1);
    std::latch stopRequested(1);
    QFuture<int> running = LongRunningTask::Start<int>(
        [&] {
            started.count_down();
            stopRequested.wait();
            return 5;
        },
        late.get_token());
    started.wait();
    late.request_stop();
    stopRequested.count_down();
    EXPECT_EQ(Await(running), 5);
}

TEST(LongRunningTask, AGivenSchedulerRunsTheWork)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    std::atomic<bool> ran{false};
    QFuture<void> future = LongRunningTask::Start([&ran] { ran = true; }, {}, &pool);
    // Blocks this thread without turning its event loop, so work on the pool has to finish without
    // any help from that loop.
    pool.waitForDone();
    Await(future);
    EXPECT_TRUE(ran.load());
}

TEST(LongRunningTask, EmptyWorkIsRefusedByItsParameterName)
{
    // Gives back the parameter name of the exception, or a marker that equals no expected name
    // when nothing is thrown. The futures are discarded, so the refusal has to be thrown by Start
    // itself; a failure stored in the future would go unseen.
    const auto paramOf = [](auto&& action) {
        try {
            action();
        } catch (const System::ArgumentNullException& e) {
            return e.ParamName();
        }
        return QStringLiteral("<no exception>");
    };
    EXPECT_EQ(paramOf([] { (void)LongRunningTask::Start(std::function<void()>()); }),
              QStringLiteral("action"));
    EXPECT_EQ(paramOf([] { (void)LongRunningTask::Start(std::function<void(std::any)>(), std::any()); }),
              QStringLiteral("action"));
    EXPECT_EQ(paramOf([] { (void)LongRunningTask::Start<int>(std::function<int()>()); }),
              QStringLiteral("function"));
    EXPECT_EQ(paramOf([] {
                  (void)LongRunningTask::Start<int>(std::function<int(std::any)>(), std::any());
              }),
              QStringLiteral("function"));
}

} // namespace
