#pragma once

#include "Lumivast.Common/HttpTools/IAsyncPolicy.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace Lumivast::Common::HttpTools {

namespace detail {

// The outcome of a task that is already under way, awaited once and then replayed: a task can be
// awaited only once, so a policy that asks for the work again gets the same result or failure
// instead of a second await of a consumed task. Attempts come one after another; an attempt while
// the first still awaits the task fails with InvalidOperationException.
template <typename T>
class TaskOutcome
{
public:
    explicit TaskOutcome(QCoro::Task<T> task) : _task(std::move(task)) {}

    static QCoro::Task<T> Replay(std::shared_ptr<TaskOutcome> self)
    {
        if (!self->_completed) {
            if (self->_awaiting)
                throw System::InvalidOperationException(
                    QStringLiteral("The task is still being awaited by an earlier attempt."));
            self->_awaiting = true;
            try {
                if constexpr (std::is_void_v<T>) {
                    co_await self->_task;
                } else {
                    self->_value.emplace(co_await self->_task);
                }
            } catch (...) {
                self->_failure = std::current_exception();
            }
            self->_awaiting = false;
            self->_completed = true;
        }
        if (self->_failure)
            std::rethrow_exception(self->_failure);
        if constexpr (!std::is_void_v<T>)
            co_return *self->_value;
    }

private:
    QCoro::Task<T> _task;
    bool _awaiting = false;
    bool _completed = false;
    std::conditional_t<std::is_void_v<T>, std::optional<bool>, std::optional<T>> _value;
    std::exception_ptr _failure;
};

} // namespace detail

//! Runs work that is already under way under a policy.
class PolicyExtensions
{
public:
    PolicyExtensions() = delete;

    //! Hands the policy a function that answers the given task's outcome: the task is awaited
    //! once, and every later call of the function replays its result or failure, so the policy
    //! never starts the operation again. Throws ArgumentNullException ("p") for a null policy.
    template <typename T>
    [[nodiscard]] static QCoro::Task<T> WithAsyncPolicy(QCoro::Task<T> task, IAsyncPolicyPtr p)
    {
        if (!p)
            throw System::ArgumentNullException(QStringLiteral("p"));
        // The closure and the task are named before the await: GCC 12 mishandles closures that
        // are temporaries of a co_await expression.
        auto outcome = std::make_shared<detail::TaskOutcome<T>>(std::move(task));
        std::function<QCoro::Task<T>()> replay([outcome] { return detail::TaskOutcome<T>::Replay(outcome); });
        if constexpr (std::is_void_v<T>) {
            QCoro::Task<> execution = p->ExecuteAsync(std::move(replay));
            co_await std::move(execution);
        } else {
            QCoro::Task<T> execution = p->template ExecuteAsync<T>(std::move(replay));
            co_return co_await std::move(execution);
        }
    }
};

} // namespace Lumivast::Common::HttpTools
