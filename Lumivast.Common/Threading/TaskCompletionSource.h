#pragma once

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/detail/WaiterQueue.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <mutex>
#include <type_traits>
#include <variant>
#include <vector>

namespace Lumivast::Common::Threading {

namespace detail {

// The outcome of the task: pending, a value (an empty tag for void) or a failure. Written once
// under the mutex, read without it afterwards (it never changes again).
//! The value of a completed task without a result.
struct VoidResult
{
};

template <typename T>
struct CompletionState
{
    using Value = std::conditional_t<std::is_void_v<T>, VoidResult, T>;

    std::mutex mutex;
    bool completed = false;
    std::variant<std::monostate, Value, std::exception_ptr> outcome;
    WaiterQueue<WaiterNode> waiters;

    template <typename Outcome>
    bool TryComplete(Outcome&& result)
    {
        std::vector<WaiterNode*> woken;
        {
            std::lock_guard guard(mutex);
            if (completed)
                return false;
            outcome = std::forward<Outcome>(result);
            completed = true;
            while (WaiterNode* waiter = waiters.PopFront())
                woken.push_back(waiter);
        }
        for (WaiterNode* waiter : woken)
            waiter->Resume();
        return true;
    }

    [[nodiscard]] bool IsCompleted()
    {
        std::lock_guard guard(mutex);
        return completed;
    }
};

template <typename T>
class CompletionAwaiter
{
public:
    explicit CompletionAwaiter(std::shared_ptr<CompletionState<T>> state) noexcept
        : _state(std::move(state))
    {
    }
    // The compiler moves the awaiter into the coroutine frame before awaiting it.
    CompletionAwaiter(CompletionAwaiter&& other) noexcept
        : _state(std::move(other._state))
    {
    }
    CompletionAwaiter(const CompletionAwaiter&) = delete;
    CompletionAwaiter& operator=(const CompletionAwaiter&) = delete;
    CompletionAwaiter& operator=(CompletionAwaiter&&) = delete;

    [[nodiscard]] bool await_ready() { return _state->IsCompleted(); }

    bool await_suspend(std::coroutine_handle<> awaiting)
    {
        _waiter.Prepare(awaiting);
        const auto state = _state; // the frame may be gone once the mutex is released
        std::lock_guard guard(state->mutex);
        if (state->completed)
            return false;
        state->waiters.PushBack(_waiter);
        return true;
    }

    T await_resume() const
    {
        if (const auto* failure = std::get_if<std::exception_ptr>(&_state->outcome))
            std::rethrow_exception(*failure);
        if constexpr (!std::is_void_v<T>)
            return std::get<T>(_state->outcome); // a copy: every awaiter gets its own
    }

private:
    // Holds the state, not the source's owner handle: awaiting never keeps a source alive.
    std::shared_ptr<CompletionState<T>> _state;
    WaiterNode _waiter;
};

} // namespace detail

//! The producer side of a task that something other than a coroutine completes: a callback, a
//! signal, another thread. `Task()` may be called any number of times, by any number of
//! awaiters; each continues on its own thread once the source is completed, never inside the
//! completing call. Copies share one source. When the last copy is destroyed before the task is
//! completed, the waiters fail with InvalidOperationException instead of waiting for ever.
//! Thread-safe. A non-void `T` must be copyable (each awaiter receives a copy).
template <typename T = void>
class TaskCompletionSource
{
public:
    TaskCompletionSource()
        : _owner(std::make_shared<Owner>())
    {
    }
    // Copies share the source. No move operations: a moved-from handle stays a valid copy.
    TaskCompletionSource(const TaskCompletionSource&) = default;
    TaskCompletionSource& operator=(const TaskCompletionSource&) = default;
    ~TaskCompletionSource() = default;

    //! A task that completes with the source's outcome; already completed ones return at once.
    [[nodiscard]] QCoro::Task<T> Task() const { return AwaitCompletion(_owner->state); }

    [[nodiscard]] bool IsCompleted() const { return _owner->state->IsCompleted(); }

    //! Completes the task with `value`; InvalidOperationException when it has completed already.
    template <typename U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value)
    {
        if (!TrySetResult(std::move(value)))
            ThrowCompleted();
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        if (!TrySetResult())
            ThrowCompleted();
    }
    //! Fails the task with `exception` (not null; ArgumentNullException "exception").
    void SetException(std::exception_ptr exception)
    {
        if (!TrySetException(std::move(exception)))
            ThrowCompleted();
    }
    //! Fails the task with TaskCanceledException.
    void SetCanceled()
    {
        if (!TrySetCanceled())
            ThrowCompleted();
    }

    //! The Try forms answer false, and change nothing, when the task has completed already.
    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value)
    {
        return _owner->state->TryComplete(Value(std::in_place_type<T>, std::move(value)));
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return _owner->state->TryComplete(Value(std::in_place_type<detail::VoidResult>));
    }
    bool TrySetException(std::exception_ptr exception)
    {
        if (!exception)
            throw System::ArgumentNullException(QStringLiteral("exception"));
        return _owner->state->TryComplete(Value(std::move(exception)));
    }
    bool TrySetCanceled()
    {
        return TrySetException(std::make_exception_ptr(System::TaskCanceledException()));
    }

private:
    using State = detail::CompletionState<T>;
    using Value = decltype(State::outcome);

    // The owner handle: its end without an outcome breaks the promise.
    struct Owner
    {
        std::shared_ptr<State> state = std::make_shared<State>();
        Owner() = default;
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        ~Owner()
        {
            state->TryComplete(Value(std::make_exception_ptr(System::InvalidOperationException(
                QStringLiteral("The task completion source was destroyed before it completed "
                               "the task.")))));
        }
    };

    static QCoro::Task<T> AwaitCompletion(std::shared_ptr<State> state)
    {
        co_return co_await detail::CompletionAwaiter<T>(std::move(state));
    }

    [[noreturn]] static void ThrowCompleted()
    {
        throw System::InvalidOperationException(
            QStringLiteral("An attempt was made to transition a task to a final state when it had "
                           "already completed."));
    }

    std::shared_ptr<Owner> _owner;
};

} // namespace Lumivast::Common::Threading
