#pragma once

#include "Lumivast.Common/System/CallerInfo.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <source_location>
#include <type_traits>
#include <utility>

namespace Lumivast::Common::Extensions {

namespace detail {

template <typename T>
struct IsQCoroTask : std::false_type
{
};
template <typename T>
struct IsQCoroTask<QCoro::Task<T>> : std::true_type
{
};

//! A callable without arguments that makes a task.
template <typename F>
concept TaskFactory = std::invocable<std::decay_t<F>&>
                      && IsQCoroTask<std::invoke_result_t<std::decay_t<F>&>>::value;

} // namespace detail

//! Starting work without awaiting it, and awaiting without caring where the await resumes.
//!
//! `FireAndForget` guarantees that a failure of the work is logged, at Error, with the place that
//! started it: "Task called at {file}#{member}@{line} failed: {full text}", one entry per inner
//! failure of an AggregateException. Success and cancellation (OperationCanceledException) log
//! nothing, and nothing reaches the caller. The entry itself carries the location of
//! `HandleTaskFailure`.
//!
//! A task runs on the thread whose event loop resumes its awaits. A thread without an event loop
//! (a pool thread) should pass a callable that makes the task: it is then made and started on the
//! application's thread. A task that was already started on such a thread is watched where it
//! is; its failure is logged whenever it comes.
class TaskExtensions
{
public:
    TaskExtensions() = delete;

    //! Watches the started `task` and logs its failure; returns at once.
    template <typename T>
    static void FireAndForget(QCoro::Task<T>&& task,
                              const std::source_location& location = std::source_location::current())
    {
        Watch(std::move(task), System::CallerInfo::From(location));
    }
    //! As above, for a caller that names its location itself.
    template <typename T>
    static void FireAndForget(QCoro::Task<T>&& task, const QString& caller, int lineNumber = -1,
                              const QString& path = QStringLiteral("???"))
    {
        Watch(std::move(task), System::CallerInfo{caller, lineNumber, path});
    }

    //! Makes the task with `start` and watches it. On a thread without a running event loop the
    //! call is posted to the application's thread and made there; returns at once. A throw from
    //! `start` is logged like a failure of the task. `start` is kept until its task has ended, so
    //! a coroutine lambda may use its captures throughout.
    template <detail::TaskFactory Factory>
    static void FireAndForget(Factory&& start,
                              const std::source_location& location = std::source_location::current())
    {
        StartAndWatch(std::forward<Factory>(start), System::CallerInfo::From(location));
    }
    template <detail::TaskFactory Factory>
    static void FireAndForget(Factory&& start, const QString& caller, int lineNumber = -1,
                              const QString& path = QStringLiteral("???"))
    {
        StartAndWatch(std::forward<Factory>(start), System::CallerInfo{caller, lineNumber, path});
    }

    //! The awaitable itself: awaits here resume on the thread that completes the awaited work
    //! anyway, so there is no context to leave. An rvalue is moved through, an lvalue passed by
    //! reference.
    template <typename Awaitable>
    [[nodiscard]] static Awaitable AnyContext(Awaitable&& awaitable) noexcept(
        std::is_nothrow_constructible_v<Awaitable, Awaitable&&>)
    {
        return std::forward<Awaitable>(awaitable);
    }

    //! Whether the calling thread is the application's thread or runs an event loop now.
    [[nodiscard]] static bool CurrentThreadRunsEvents();

private:
    // `keepAlive` lives as long as the watcher: a factory that is a coroutine lambda keeps its
    // captures until the task it made has ended.
    template <typename T>
    static QCoro::Task<void>
    WatchAsync(QCoro::Task<T> task, System::CallerInfo site,
               [[maybe_unused]] std::shared_ptr<const void> keepAlive)
    {
        try {
            co_await task;
        } catch (...) {
            HandleTaskFailure(std::current_exception(), site);
        }
    }

    template <typename T>
    static void Watch(QCoro::Task<T>&& task, System::CallerInfo site,
                      std::shared_ptr<const void> keepAlive = nullptr)
    {
        // The watcher runs up to its first await at once; dropping its task leaves it running,
        // and it frees itself when the watched task has ended.
        (void)WatchAsync(std::move(task), std::move(site), std::move(keepAlive));
    }

    template <typename Factory>
    static void StartAndWatch(Factory&& start, System::CallerInfo site)
    {
        auto shared = std::make_shared<std::decay_t<Factory>>(std::forward<Factory>(start));
        auto run = [shared, site]() mutable {
            std::exception_ptr failure;
            try {
                Watch(std::invoke(*shared), site, shared);
                return;
            } catch (...) {
                failure = std::current_exception();
            }
            HandleTaskFailure(failure, site);
        };
        if (CurrentThreadRunsEvents() || !PostToApplicationThread(run))
            run();
    }

    // Posts `job` to the application's thread; false when there is no application.
    static bool PostToApplicationThread(std::function<void()> job);

    // Logs every inner failure of `failure` with the caller's location in the text; a
    // cancellation is not logged. Never throws.
    static void HandleTaskFailure(const std::exception_ptr& failure,
                                  const System::CallerInfo& site) noexcept;
};

} // namespace Lumivast::Common::Extensions
