#pragma once

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <stop_token>

namespace Lumivast::Common::Threading {

namespace detail {
struct AsyncLockState;
}

//! A mutual-exclusion lock for coroutines. Waiters queue in FIFO order and the lock passes
//! directly from the releasing holder to the oldest waiter, so nobody overtakes. A waiter always
//! continues on its own thread (the resumption is posted to that thread's event loop) and never
//! inside the releaser's call. Not re-entrant. All members are thread-safe; the held lock is a
//! move-only `Releaser` that may be released on any thread and keeps the lock's state alive.
class AsyncLock
{
public:
    //! Proof of holding the lock; releases it when destroyed, moved-from or on `Release()`.
    class Releaser
    {
    public:
        Releaser() noexcept = default;
        ~Releaser();
        Releaser(Releaser&& other) noexcept;
        Releaser& operator=(Releaser&& other) noexcept;
        Releaser(const Releaser&) = delete;
        Releaser& operator=(const Releaser&) = delete;

        //! Releases the lock now, handing it to the oldest waiter; a second call does nothing.
        void Release() noexcept;
        [[nodiscard]] bool IsHeld() const noexcept { return _state != nullptr; }
        explicit operator bool() const noexcept { return IsHeld(); }

    private:
        friend class AsyncLock;
        friend struct detail::AsyncLockState;
        explicit Releaser(std::shared_ptr<detail::AsyncLockState> state) noexcept;

        std::shared_ptr<detail::AsyncLockState> _state;
    };

    AsyncLock();
    //! Waiters still queued fail with ObjectDisposedException; a held Releaser stays valid.
    ~AsyncLock();
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    //! Waits for the lock. A stop of `token` while waiting takes the waiter out of the queue and
    //! fails with OperationCanceledException; such a waiter never holds the lock. A token that is
    //! already stopped fails at once, even when the lock is free.
    [[nodiscard]] QCoro::Task<Releaser> LockAsync(std::stop_token token = {});
    //! Takes the lock if nobody holds it; never waits.
    [[nodiscard]] std::optional<Releaser> TryLock();
    [[nodiscard]] bool IsLocked() const;

private:
    std::shared_ptr<detail::AsyncLockState> _state;
};

} // namespace Lumivast::Common::Threading
