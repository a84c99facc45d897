#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <type_traits>
#include <vector>

namespace Lumivast::Common::Threading {

//! Waits for tasks that already run side by side (QCoro tasks start when they are called) and
//! completes when every one of them has ended, also when some fail: no task is left running
//! behind the caller's back. Afterwards the first failure in task order is raised again; without
//! one the results come back in task order.
template <typename T>
[[nodiscard]] QCoro::Task<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>>
WhenAll(std::vector<QCoro::Task<T>> tasks)
{
    std::exception_ptr firstFailure;
    if constexpr (std::is_void_v<T>) {
        for (QCoro::Task<T>& task : tasks) {
            try {
                co_await std::move(task);
            } catch (...) {
                if (!firstFailure)
                    firstFailure = std::current_exception();
            }
        }
        if (firstFailure)
            std::rethrow_exception(firstFailure);
    } else {
        std::vector<T> results;
        results.reserve(tasks.size());
        for (QCoro::Task<T>& task : tasks) {
            try {
                results.push_back(co_await std::move(task));
            } catch (...) {
                if (!firstFailure)
                    firstFailure = std::current_exception();
            }
        }
        if (firstFailure)
            std::rethrow_exception(firstFailure);
        co_return results;
    }
}

} // namespace Lumivast::Common::Threading
