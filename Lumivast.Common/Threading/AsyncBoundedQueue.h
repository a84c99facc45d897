#pragma once

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Cancellation.h"
#include "Lumivast.Common/Threading/detail/WaiterQueue.h"

#include <QCoro/QCoroTask>

#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace Lumivast::Common::Threading {

namespace detail {

template <typename T>
struct QueueWaiter : WaiterNode
{
    enum class Outcome { Waiting, Done, Completed, Canceled, Failed, Disposed };
    Outcome outcome = Outcome::Waiting;
    //! A producer's item until it is taken; the item a consumer received.
    std::optional<T> item;
    std::exception_ptr failure;
};

// Shared by the queue and its waiters, so a late cancellation never touches a destroyed queue.
// Invariant: consumers wait only while `items` is empty and producers only while it is full, so
// the two waiter queues are never both non-empty.
template <typename T>
struct BoundedQueueState
{
    using Waiter = QueueWaiter<T>;
    using Outcome = typename Waiter::Outcome;

    explicit BoundedQueueState(std::size_t capacity)
        : capacity(capacity)
    {
    }

    std::mutex mutex;
    const std::size_t capacity;
    std::deque<T> items;
    bool completed = false;
    std::exception_ptr failure;
    WaiterQueue<Waiter> producers;
    WaiterQueue<Waiter> consumers;

    // Under the mutex. Finishes the push if it can (true), setting `wake` to a consumer that
    // received the item directly; false when the producer has to wait.
    bool TryPush(Waiter& producer, Waiter*& wake)
    {
        if (failure) {
            producer.outcome = Outcome::Failed;
            producer.failure = failure;
        } else if (completed) {
            producer.outcome = Outcome::Completed;
        } else if (Waiter* consumer = consumers.PopFront()) {
            consumer->item = std::move(producer.item);
            consumer->outcome = Outcome::Done;
            wake = consumer;
            producer.outcome = Outcome::Done;
        } else if (items.size() < capacity) {
            items.push_back(std::move(*producer.item));
            producer.outcome = Outcome::Done;
        } else {
            return false;
        }
        producer.item.reset();
        return true;
    }

    // Under the mutex. Finishes the pop if it can (true), setting `wake` to the oldest blocked
    // producer, whose item took the freed place.
    bool TryPop(Waiter& consumer, Waiter*& wake)
    {
        if (failure) {
            consumer.outcome = Outcome::Failed;
            consumer.failure = failure;
        } else if (!items.empty()) {
            consumer.item = std::move(items.front());
            items.pop_front();
            consumer.outcome = Outcome::Done;
            if (Waiter* producer = producers.PopFront()) {
                items.push_back(std::move(*producer->item));
                producer->item.reset();
                producer->outcome = Outcome::Done;
                wake = producer;
            }
        } else if (completed) {
            consumer.outcome = Outcome::Completed;
        } else {
            return false;
        }
        return true;
    }

    void Cancel(Waiter& waiter, bool producer) noexcept
    {
        {
            std::lock_guard guard(mutex);
            if (!(producer ? producers : consumers).Remove(waiter))
                return; // served or woken already: that outcome stands
            waiter.outcome = Outcome::Canceled;
        }
        waiter.Resume();
    }

    // Under the mutex: unlinks every waiter with `outcome`, to be resumed after unlocking.
    void TakeAll(WaiterQueue<Waiter>& queue, Outcome outcome, std::vector<Waiter*>& woken)
    {
        while (Waiter* waiter = queue.PopFront()) {
            waiter->outcome = outcome;
            waiter->failure = failure;
            woken.push_back(waiter);
        }
    }

    static void ResumeAll(const std::vector<Waiter*>& woken) noexcept
    {
        for (Waiter* waiter : woken)
            waiter->Resume();
    }
};

template <typename T, bool IsProducer>
class QueueAwaiter
{
public:
    using State = BoundedQueueState<T>;
    using Waiter = QueueWaiter<T>;
    using Outcome = typename Waiter::Outcome;

    QueueAwaiter(std::shared_ptr<State> state, std::stop_token token, std::optional<T> item)
        : _state(std::move(state))
        , _token(std::move(token))
    {
        _waiter.item = std::move(item);
    }
    // The compiler moves the awaiter into the coroutine frame before awaiting it; only the
    // inputs exist at that point.
    QueueAwaiter(QueueAwaiter&& other) noexcept
        : _state(std::move(other._state))
        , _token(std::move(other._token))
    {
        _waiter.item = std::move(other._waiter.item);
    }
    QueueAwaiter(const QueueAwaiter&) = delete;
    QueueAwaiter& operator=(const QueueAwaiter&) = delete;
    QueueAwaiter& operator=(QueueAwaiter&&) = delete;

    [[nodiscard]] bool await_ready()
    {
        Waiter* wake = nullptr;
        bool done = false;
        {
            std::lock_guard guard(_state->mutex);
            done = Try(wake);
        }
        if (wake != nullptr)
            wake->Resume();
        return done;
    }

    bool await_suspend(std::coroutine_handle<> awaiting)
    {
        _waiter.Prepare(awaiting);
        // Registered before queueing, outside the mutex: a token stopped meanwhile runs the
        // callback right here, finds the waiter unqueued and does nothing; the check under the
        // mutex below then sees the stop.
        if (_token.stop_possible())
            _cancellation.emplace(_token, Canceller{_state.get(), &_waiter});
        const auto state = _state; // the frame may be gone once the mutex is released
        Waiter* wake = nullptr;
        bool suspended = false;
        {
            std::lock_guard guard(state->mutex);
            if (_token.stop_requested()) {
                _waiter.outcome = Outcome::Canceled;
            } else if (!Try(wake)) {
                (IsProducer ? state->producers : state->consumers).PushBack(_waiter);
                suspended = true;
            }
        }
        if (wake != nullptr)
            wake->Resume();
        return suspended;
    }

    auto await_resume()
    {
        _cancellation.reset(); // waits for a callback still running on another thread
        switch (_waiter.outcome) {
        case Outcome::Done:
            break;
        case Outcome::Completed:
            if constexpr (IsProducer)
                throw System::InvalidOperationException(
                    QStringLiteral("The queue has been marked as complete; no more items can be "
                                   "added."));
            break;
        case Outcome::Canceled:
            throw System::OperationCanceledException();
        case Outcome::Failed:
            std::rethrow_exception(_waiter.failure);
        case Outcome::Disposed:
        case Outcome::Waiting:
            throw System::ObjectDisposedException(QStringLiteral("AsyncBoundedQueue"));
        }
        if constexpr (!IsProducer)
            return std::move(_waiter.item);
    }

private:
    struct Canceller
    {
        State* state;
        Waiter* waiter;
        void operator()() const noexcept { state->Cancel(*waiter, IsProducer); }
    };

    bool Try(Waiter*& wake)
    {
        if constexpr (IsProducer)
            return _state->TryPush(_waiter, wake);
        else
            return _state->TryPop(_waiter, wake);
    }

    std::shared_ptr<State> _state;
    std::stop_token _token;
    Waiter _waiter;
    std::optional<std::stop_callback<Canceller>> _cancellation;
};

} // namespace detail

//! A bounded first-in-first-out queue between producer and consumer coroutines. `PushAsync`
//! waits while the queue is full, `PopAsync` while it is empty; blocked producers and consumers
//! are served in the order they came, each continuing on its own thread. `Complete` ends adding:
//! consumers drain what is left and then receive nullopt. `Fail` ends the queue with a failure
//! that every waiting and every later push and pop raises, so a producer whose consumers died
//! never hangs (items still queued are dropped). All members are thread-safe.
template <typename T>
class AsyncBoundedQueue
{
public:
    //! `capacity` must be at least 1 (ArgumentOutOfRangeException "capacity").
    explicit AsyncBoundedQueue(std::size_t capacity)
        : _state(MakeState(capacity))
    {
    }
    //! Waiters still blocked fail with ObjectDisposedException.
    ~AsyncBoundedQueue()
    {
        std::vector<Waiter*> woken;
        std::deque<T> dropped;
        {
            std::lock_guard guard(_state->mutex);
            _state->TakeAll(_state->producers, Outcome::Disposed, woken);
            _state->TakeAll(_state->consumers, Outcome::Disposed, woken);
            dropped.swap(_state->items);
        }
        State::ResumeAll(woken);
    }
    AsyncBoundedQueue(const AsyncBoundedQueue&) = delete;
    AsyncBoundedQueue& operator=(const AsyncBoundedQueue&) = delete;

    //! Adds `item`, waiting while the queue is full. Fails with InvalidOperationException after
    //! `Complete`, with the failure after `Fail`, and with OperationCanceledException when
    //! `token` stops first (the item is then not added).
    [[nodiscard]] QCoro::Task<void> PushAsync(T item, std::stop_token token = {})
    {
        ThrowIfCancellationRequested(token);
        co_await detail::QueueAwaiter<T, true>(_state, std::move(token),
                                               std::optional<T>(std::move(item)));
    }

    //! The oldest item, waiting while the queue is empty; nullopt once the queue is complete and
    //! drained. Fails with the failure after `Fail`, and with OperationCanceledException when
    //! `token` stops first (no item is taken).
    [[nodiscard]] QCoro::Task<std::optional<T>> PopAsync(std::stop_token token = {})
    {
        ThrowIfCancellationRequested(token);
        co_return co_await detail::QueueAwaiter<T, false>(_state, std::move(token), std::nullopt);
    }

    //! Ends adding; waiting consumers receive nullopt, and producers blocked on a full queue fail
    //! as later pushes do (their items are not added). A second call, or one after `Fail`, does
    //! nothing.
    void Complete()
    {
        std::vector<Waiter*> woken;
        {
            std::lock_guard guard(_state->mutex);
            if (_state->completed || _state->failure)
                return;
            _state->completed = true;
            _state->TakeAll(_state->producers, Outcome::Completed, woken);
            _state->TakeAll(_state->consumers, Outcome::Completed, woken);
        }
        State::ResumeAll(woken);
    }

    //! Ends the queue with `exception` (not null; ArgumentNullException "exception"): every
    //! waiting producer and consumer, and every later push and pop, raises it. The first failure
    //! stays.
    void Fail(std::exception_ptr exception)
    {
        if (!exception)
            throw System::ArgumentNullException(QStringLiteral("exception"));
        std::vector<Waiter*> woken;
        std::deque<T> dropped;
        {
            std::lock_guard guard(_state->mutex);
            if (_state->failure)
                return;
            _state->failure = std::move(exception);
            _state->TakeAll(_state->producers, Outcome::Failed, woken);
            _state->TakeAll(_state->consumers, Outcome::Failed, woken);
            dropped.swap(_state->items);
        }
        State::ResumeAll(woken);
    }

    [[nodiscard]] std::size_t Capacity() const noexcept { return _state->capacity; }
    [[nodiscard]] std::size_t Count() const
    {
        std::lock_guard guard(_state->mutex);
        return _state->items.size();
    }
    //! Whether `Complete` or `Fail` has been called.
    [[nodiscard]] bool IsCompleted() const
    {
        std::lock_guard guard(_state->mutex);
        return _state->completed || _state->failure;
    }

private:
    using State = detail::BoundedQueueState<T>;
    using Waiter = typename State::Waiter;
    using Outcome = typename State::Outcome;

    static std::shared_ptr<State> MakeState(std::size_t capacity)
    {
        if (capacity == 0)
            throw System::ArgumentOutOfRangeException(QStringLiteral("capacity"));
        return std::make_shared<State>(capacity);
    }

    std::shared_ptr<State> _state;
};

} // namespace Lumivast::Common::Threading
