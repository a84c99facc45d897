#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <type_traits>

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

} // namespace Lumivast::Testing
