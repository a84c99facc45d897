#pragma once

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTask>

#include <exception>
#include <utility>

namespace Lumivast::Common::Util::detail {

//! Runs `work` on the global thread pool and completes when it has; a failure of `work` is
//! rethrown, with its own type, to whoever awaits the task. The work starts at once, whether or
//! not the task is ever awaited. `work` must own everything it uses.
template <typename Work>
[[nodiscard]] QCoro::Task<void> RunInBackground(Work work)
{
    // A thread-pool future keeps only QException-derived failures intact, so the failure
    // travels back as a value instead.
    const std::exception_ptr failure =
        co_await QtConcurrent::run([work = std::move(work)]() mutable -> std::exception_ptr {
            try {
                work();
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        });
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace Lumivast::Common::Util::detail
