#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace Lumivast::Common::HttpTools {

//! A resilience policy for asynchronous work (retry, time-out, circuit breaking, ...). The work is
//! given as a function that starts it: a policy that tries again calls the function again, and
//! every call must start new work, since a task can be awaited only once.
class IAsyncPolicy
{
public:
    virtual ~IAsyncPolicy() = default;

    //! Runs the work under the policy; fails as the policy decides, at the latest with the
    //! failure of the last attempt.
    [[nodiscard]] virtual QCoro::Task<> ExecuteAsync(std::function<QCoro::Task<>()> action,
                                                     std::stop_token cancellationToken = {}) = 0;

    //! The same for work with a result.
    template <typename T>
    [[nodiscard]] QCoro::Task<T> ExecuteAsync(std::function<QCoro::Task<T>()> action,
                                              std::stop_token cancellationToken = {})
    {
        // The closure and the task are named before the await: GCC 12 mishandles closures that
        // are temporaries of a co_await expression.
        std::optional<T> result;
        std::function<QCoro::Task<>()> store(
            [&result, action = std::move(action)] { return StoreResult<T>(action, &result); });
        QCoro::Task<> attempt = ExecuteAsync(std::move(store), std::move(cancellationToken));
        co_await std::move(attempt);
        co_return std::move(*result);
    }

protected:
    IAsyncPolicy() = default;

private:
    // A coroutine with its arguments in its own frame, so no lambda capture is used after it
    // suspends.
    template <typename T>
    static QCoro::Task<> StoreResult(std::function<QCoro::Task<T>()> action, std::optional<T>* result)
    {
        result->emplace(co_await action());
    }
};

using IAsyncPolicyPtr = std::shared_ptr<IAsyncPolicy>;

} // namespace Lumivast::Common::HttpTools
