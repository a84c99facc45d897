#pragma once

// Helpers for asynchronous tests: run a task to its end in a nested event loop, collect the
// failure of an awaitable, count event-loop turns, and run work on a thread with its own loop.

#include "Lumivast.Common/System/Exception.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Lumivast::Testing {


namespace detail {

template <typename T>
QCoro::Task<> Drive(QCoro::Task<T> task, std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>& result,
                    std::exception_ptr& error, bool& done, QEventLoop& loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result.emplace(true);
        } else {
            result.emplace(co_await std::move(task));
        }
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

} // namespace detail

//! Runs a task to its end in a nested event loop and returns its result or rethrows its failure
//! (QCoro::waitFor never returns when the task throws). A task that outlives `timeout` aborts the
//! test process: its frame still points into this function, so there is no safe way to go on.
template <typename T>
T WaitFor(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    QEventLoop loop;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    bool done = false;
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(timeout);
    detail::Drive(std::move(task), result, error, done, loop);
    if (!done)
        loop.exec();
    if (timedOut && !done) {
        std::fprintf(stderr, "WaitFor: the task did not finish within %lld ms\n",
                     static_cast<long long>(timeout.count()));
        std::abort();
    }
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

//! Runs two tasks that were both started before either is awaited (two callers at once) to their
//! ends and returns both results, the first task's first.
template <typename T>
std::pair<T, T> WaitForBoth(QCoro::Task<T> first, QCoro::Task<T> second,
                            std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    std::pair<T, T> results;
    auto both = [](QCoro::Task<T> one, QCoro::Task<T> two, std::pair<T, T>& out) -> QCoro::Task<void> {
        out.first = co_await std::move(one);
        out.second = co_await std::move(two);
    };
    QCoro::Task<void> task = both(std::move(first), std::move(second), results);
    WaitFor(std::move(task), timeout);
    return results;
}

//! Counts the turns of the event loop while it lives, so a test can assert that an awaited
//! operation kept the loop running (never blocked the thread).
class EventLoopTicker
{
public:
    explicit EventLoopTicker(std::chrono::milliseconds interval = std::chrono::milliseconds(1))
    {
        QObject::connect(&_timer, &QTimer::timeout, [this] { ++_ticks; });
        _timer.start(interval);
    }
    [[nodiscard]] int Ticks() const noexcept { return _ticks; }

private:
    QTimer _timer;
    int _ticks = 0;
};


//! What one run of an asynchronous test body did.
struct AsyncRun
{
    bool finished = false;
    //! Turns of the event loop while the body ran; zero means the body never let the loop run.
    int loopTurns = 0;
};

namespace detail {

struct AsyncRunState
{
    QEventLoop loop;
    bool finished = false;
    std::exception_ptr failure;
};

inline QCoro::Task<void> DriveBody(std::function<QCoro::Task<void>()> body,
                                   std::shared_ptr<AsyncRunState> state)
{
    try {
        co_await body();
    } catch (...) {
        state->failure = std::current_exception();
    }
    state->finished = true;
    state->loop.quit();
}

} // namespace detail

//! Runs the coroutine `body` inside an event loop of the test thread and fails the test when it
//! has not finished within `limit` or ended with an exception. Count the loop's turns to show
//! that waiting inside the body never blocked the thread.
inline AsyncRun RunAsync(std::function<QCoro::Task<void>()> body,
                         std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    auto state = std::make_shared<detail::AsyncRunState>();
    AsyncRun run;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&run]() { ++run.loopTurns; });
    heartbeat.start(0);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &state->loop, &QEventLoop::quit);
    deadline.start(limit);

    auto task = detail::DriveBody(std::move(body), state);
    if (!state->finished)
        state->loop.exec();
    run.finished = state->finished;
    EXPECT_TRUE(run.finished) << "the asynchronous test did not finish within its time limit";
    if (state->failure)
        ADD_FAILURE() << "the asynchronous test threw: "
                      << Common::System::ExceptionFullText(state->failure).toStdString();
    return run;
}

//! The failure `awaitable` ended with; null when it completed normally. (QCoro::waitFor must not
//! be given a task that throws: it would never leave its event loop.)
struct Failure
{
    std::exception_ptr exception;
    [[nodiscard]] QString Message() const { return Common::System::ExceptionMessage(exception); }
};

template <typename Awaitable>
QCoro::Task<Failure> FailureOf(Awaitable awaitable)
{
    Failure failure;
    try {
        co_await awaitable;
    } catch (...) {
        failure.exception = std::current_exception();
    }
    co_return failure;
}

//! Whether `exception` holds an exception of type E (or derived from it).
template <typename E>
[[nodiscard]] bool Holds(const std::exception_ptr& exception)
{
    if (!exception)
        return false;
    try {
        std::rethrow_exception(exception);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

template <typename E>
[[nodiscard]] bool Holds(const Failure& failure)
{
    return Holds<E>(failure.exception);
}

//! Runs `task` to its end and returns its failure; null when it completed normally.
template <typename T>
[[nodiscard]] std::exception_ptr WaitForFailure(QCoro::Task<T> task,
                                                std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    try {
        WaitFor(std::move(task), timeout);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

//! A worker thread running its own event loop, to start work (coroutines) on it.
class EventLoopThread
{
public:
    EventLoopThread()
        : _context(new QObject) // deleted by the worker thread when it finishes
    {
        _context->moveToThread(&_thread);
        QObject::connect(&_thread, &QThread::finished, _context, &QObject::deleteLater);
        _thread.start();
    }
    ~EventLoopThread()
    {
        _thread.quit();
        _thread.wait();
    }
    EventLoopThread(const EventLoopThread&) = delete;
    EventLoopThread& operator=(const EventLoopThread&) = delete;

    //! Runs `work` on the worker thread, from its event loop.
    void Post(std::function<void()> work)
    {
        QMetaObject::invokeMethod(_context, std::move(work), Qt::QueuedConnection);
    }
    [[nodiscard]] QThread* Thread() noexcept { return &_thread; }

private:
    QThread _thread;
    QObject* _context;
};

} // namespace Lumivast::Testing
