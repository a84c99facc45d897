#pragma once

#include "Lumivast.Common/System/ArgumentException.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>

namespace Lumivast::Common::Threading {

//! Starts long-running work on a thread of its own, so it never occupies a pool thread. The
//! result is a QFuture (awaitable with co_await): the work's result, or its failure rethrown.
//!
//! The stop token only prevents a start that has not happened: when stop is requested before
//! the work begins, it never runs and the future fails with TaskCanceledException; work already
//! running is not stopped. Given a `scheduler`, the work is queued on that pool instead.
class LongRunningTask
{
public:
    LongRunningTask() = delete;

    //! Throws ArgumentNullException("action") for an empty action.
    static QFuture<void> Start(std::function<void()> action, std::stop_token cancellationToken = {},
                               QThreadPool* scheduler = nullptr);
    //! `action` gets `state`. Throws ArgumentNullException("action") for an empty action.
    static QFuture<void> Start(std::function<void(std::any)> action, std::any state,
                               std::stop_token cancellationToken = {},
                               QThreadPool* scheduler = nullptr);

    //! Throws ArgumentNullException("function") for an empty function.
    template <typename TResult>
    static QFuture<TResult> Start(std::function<TResult()> function,
                                  std::stop_token cancellationToken = {},
                                  QThreadPool* scheduler = nullptr)
    {
        if (!function)
            throw System::ArgumentNullException(QStringLiteral("function"));
        return Run<TResult>(std::move(function), std::move(cancellationToken), scheduler);
    }
    //! `function` gets `state`. Throws ArgumentNullException("function") for an empty function.
    template <typename TResult>
    static QFuture<TResult> Start(std::function<TResult(std::any)> function, std::any state,
                                  std::stop_token cancellationToken = {},
                                  QThreadPool* scheduler = nullptr)
    {
        if (!function)
            throw System::ArgumentNullException(QStringLiteral("function"));
        return Run<TResult>(
            [function = std::move(function), state = std::move(state)]() mutable {
                return function(std::move(state));
            },
            std::move(cancellationToken), scheduler);
    }

private:
    // Runs `work` on a new thread or on `scheduler`, reporting its result or failure through
    // the returned future.
    template <typename TResult>
    static QFuture<TResult> Run(std::function<TResult()> work, std::stop_token token,
                                QThreadPool* scheduler)
    {
        auto promise = std::make_shared<QPromise<TResult>>();
        QFuture<TResult> future = promise->future();
        promise->start();
        auto job = [promise, work = std::move(work), token = std::move(token)]() mutable {
            try {
                if (token.stop_requested())
                    ThrowCanceled();
                if constexpr (std::is_void_v<TResult>)
                    work();
                else
                    promise->addResult(work());
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        };
        Launch(std::move(job), scheduler);
        return future;
    }

    static void Launch(std::function<void()> job, QThreadPool* scheduler);
    [[noreturn]] static void ThrowCanceled();
};

} // namespace Lumivast::Common::Threading
