#include "Lumivast.Common/Threading/AsyncLock.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Cancellation.h"
#include "Lumivast.Common/Threading/detail/WaiterQueue.h"

#include <mutex>
#include <vector>

namespace Lumivast::Common::Threading {

namespace detail {

struct LockWaiter : WaiterNode
{
    enum class Outcome { Waiting, Granted, Canceled, Disposed };
    Outcome outcome = Outcome::Waiting;
};

// Shared by the lock, its releasers and its waiters, so that a releaser or a late cancellation
// never touches a destroyed lock.
struct AsyncLockState
{
    std::mutex mutex;
    bool held = false;
    WaiterQueue<LockWaiter> waiters;

    static AsyncLock::Releaser MakeReleaser(std::shared_ptr<AsyncLockState> state) noexcept
    {
        return AsyncLock::Releaser(std::move(state));
    }

    bool TryAcquire()
    {
        std::lock_guard guard(mutex);
        if (held)
            return false;
        held = true;
        return true;
    }

    // Ownership passes straight to the oldest waiter: `held` stays set, so nobody can overtake it
    // between this release and the waiter's resumption.
    void Release() noexcept
    {
        LockWaiter* next = nullptr;
        {
            std::lock_guard guard(mutex);
            next = waiters.PopFront();
            if (next == nullptr)
                held = false;
            else
                next->outcome = LockWaiter::Outcome::Granted;
        }
        if (next != nullptr)
            next->Resume();
    }

    void Cancel(LockWaiter& waiter) noexcept
    {
        {
            std::lock_guard guard(mutex);
            if (!waiters.Remove(waiter))
                return; // granted or woken already: the other outcome stands
            waiter.outcome = LockWaiter::Outcome::Canceled;
        }
        waiter.Resume();
    }

    void DisposeWaiters() noexcept
    {
        std::vector<LockWaiter*> orphans;
        {
            std::lock_guard guard(mutex);
            while (LockWaiter* waiter = waiters.PopFront()) {
                waiter->outcome = LockWaiter::Outcome::Disposed;
                orphans.push_back(waiter);
            }
        }
        for (LockWaiter* waiter : orphans)
            waiter->Resume();
    }
};

namespace {

class LockAwaiter
{
public:
    LockAwaiter(std::shared_ptr<AsyncLockState> state, std::stop_token token) noexcept
        : _state(std::move(state))
        , _token(std::move(token))
    {
    }
    // The compiler moves the awaiter into the coroutine frame before awaiting it; only the
    // inputs exist at that point.
    LockAwaiter(LockAwaiter&& other) noexcept
        : _state(std::move(other._state))
        , _token(std::move(other._token))
    {
    }
    LockAwaiter(const LockAwaiter&) = delete;
    LockAwaiter& operator=(const LockAwaiter&) = delete;
    LockAwaiter& operator=(LockAwaiter&&) = delete;

    [[nodiscard]] bool await_ready()
    {
        if (_state->TryAcquire()) {
            _waiter.outcome = LockWaiter::Outcome::Granted;
            return true;
        }
        return false;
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
        std::lock_guard guard(state->mutex);
        if (_token.stop_requested()) {
            _waiter.outcome = LockWaiter::Outcome::Canceled;
            return false;
        }
        if (!state->held) {
            state->held = true;
            _waiter.outcome = LockWaiter::Outcome::Granted;
            return false;
        }
        state->waiters.PushBack(_waiter);
        return true;
    }

    AsyncLock::Releaser await_resume()
    {
        _cancellation.reset(); // waits for a callback still running on another thread
        switch (_waiter.outcome) {
        case LockWaiter::Outcome::Granted:
            return AsyncLockState::MakeReleaser(std::move(_state));
        case LockWaiter::Outcome::Canceled:
            throw System::OperationCanceledException();
        case LockWaiter::Outcome::Disposed:
        case LockWaiter::Outcome::Waiting:
            break;
        }
        throw System::ObjectDisposedException(QStringLiteral("AsyncLock"));
    }

private:
    struct Canceller
    {
        AsyncLockState* state;
        LockWaiter* waiter;
        void operator()() const noexcept { state->Cancel(*waiter); }
    };

    std::shared_ptr<AsyncLockState> _state;
    std::stop_token _token;
    LockWaiter _waiter;
    std::optional<std::stop_callback<Canceller>> _cancellation;
};

} // namespace
} // namespace detail

AsyncLock::Releaser::Releaser(std::shared_ptr<detail::AsyncLockState> state) noexcept
    : _state(std::move(state))
{
}

AsyncLock::Releaser::~Releaser()
{
    Release();
}

AsyncLock::Releaser::Releaser(Releaser&& other) noexcept
    : _state(std::move(other._state))
{
}

AsyncLock::Releaser& AsyncLock::Releaser::operator=(Releaser&& other) noexcept
{
    if (this != &other) {
        Release();
        _state = std::move(other._state);
    }
    return *this;
}

void AsyncLock::Releaser::Release() noexcept
{
    if (const auto state = std::exchange(_state, nullptr))
        state->Release();
}

AsyncLock::AsyncLock()
    : _state(std::make_shared<detail::AsyncLockState>())
{
}

AsyncLock::~AsyncLock()
{
    _state->DisposeWaiters();
}

QCoro::Task<AsyncLock::Releaser> AsyncLock::LockAsync(std::stop_token token)
{
    ThrowIfCancellationRequested(token);
    co_return co_await detail::LockAwaiter(_state, std::move(token));
}

std::optional<AsyncLock::Releaser> AsyncLock::TryLock()
{
    if (!_state->TryAcquire())
        return std::nullopt;
    return detail::AsyncLockState::MakeReleaser(_state);
}

bool AsyncLock::IsLocked() const
{
    std::lock_guard guard(_state->mutex);
    return _state->held;
}

} // namespace Lumivast::Common::Threading
