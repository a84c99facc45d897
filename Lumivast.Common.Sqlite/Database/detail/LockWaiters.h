#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Lumivast::Common::Sqlite::Database::detail {

//! The connections of this process that wait for a lock on one database file, and the news that
//! one of its connections let go of a lock.
//!
//! SQLite's own busy handler sleeps between its attempts; a connection that writes transaction
//! after transaction (a large download) takes the lock again within microseconds of letting it
//! go, so a waiting connection kept finding it taken until its busy timeout ran out. Here a
//! waiting connection sleeps until a connection of the same file lets go, and a connection about
//! to begin a transaction lets the waiting ones have the lock first.
//!
//! Shared by every connection of the file in this process; thread-safe.
class LockWaiters
{
public:
    //! The one object of the file with this canonical path, made on first use.
    [[nodiscard]] static std::shared_ptr<LockWaiters> ForFile(const QString& canonicalPath);

    //! How many times a connection of the file let go of a lock so far: taken before an attempt
    //! at the lock, it lets WaitForRelease see a release that came before the wait began.
    [[nodiscard]] std::uint64_t Releases() const noexcept { return _releases.load(std::memory_order_acquire); }
    //! Whether any connection of the file waits now.
    [[nodiscard]] bool AnyWaiting() const noexcept { return _waiting.load(std::memory_order_acquire) > 0; }

    //! A connection begins to wait for the lock.
    void Enter();
    //! A connection no longer waits: it has the lock, or has given up.
    void Leave();
    //! A connection of the file let go of its lock: the waiting ones try again at once.
    void Released();

    //! Sleeps until a release later than `seen`, or for `timeout`; answers the releases so far.
    std::uint64_t WaitForRelease(std::uint64_t seen, std::chrono::milliseconds timeout);
    //! Sleeps until no connection waits, or for `timeout`.
    void WaitUntilNoneWaits(std::chrono::milliseconds timeout);

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::atomic<int> _waiting{0};
    std::atomic<std::uint64_t> _releases{0};
};

} // namespace Lumivast::Common::Sqlite::Database::detail
