#pragma once

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroTask>

#include <exception>
#include <utility>

namespace Lumivast::Common::Util::detail {

//! Completes when `future` has; rethrows the failure it carries, if any.
[[nodiscard]] QCoro::Task<void> RethrowWhenDone(QFuture<std::exception_ptr> future);

//! Runs `work` on the global thread pool and completes when it has; a failure of `work` is
//! rethrown, with its own type, to whoever awaits the task. The work starts at once, whether or
//! not the task is ever awaited. `work` must own everything it uses.
//!
//! Deliberately not a coroutine itself: GCC 12 destroys a temporary inside a co_await
//! expression twice, so the closure and the future are built out here.
template <typename Work>
[[nodiscard]] QCoro::Task<void> RunInBackground(Work work)
{
    // A thread-pool future keeps only QException-derived failures intact, so the failure
    // travels back as a value instead.
    return RethrowWhenDone(
        QtConcurrent::run([work = std::move(work)]() mutable -> std::exception_ptr {
            try {
                work();
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        }));
}

} // namespace Lumivast::Common::Util::detail
