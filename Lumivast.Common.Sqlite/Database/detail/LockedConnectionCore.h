#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteConnection.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Lumivast::Common::Sqlite::Database::detail {

//! The mapper connection with its re-entrant lock, shared by a connection-with-lock and every job
//! it has queued, so a queued job never outlives what it touches. The lock knows which thread
//! holds it, so a caller that would wait for the executor while holding it is refused instead of
//! deadlocking.
class LockedConnectionCore
{
public:
    explicit LockedConnectionCore(SQLiteConnectionString connectionString)
        : _connection(std::move(connectionString))
    {
    }

    void Lock()
    {
        _mutex.lock();
        if (_depth++ == 0)
            _owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    void Unlock() noexcept
    {
        if (--_depth == 0)
            _owner.store(std::thread::id(), std::memory_order_relaxed);
        _mutex.unlock();
    }
    //! Whether the calling thread holds the lock (only that thread's own answer is reliable).
    [[nodiscard]] bool IsHeldByCurrentThread() const noexcept
    {
        return _owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

    //! The mapper; only for holders of the lock.
    [[nodiscard]] SQLiteConnection& Connection() noexcept { return _connection; }
    [[nodiscard]] const SQLiteConnection& Connection() const noexcept { return _connection; }

private:
    std::recursive_mutex _mutex;
    std::atomic<std::thread::id> _owner{};
    int _depth = 0; // guarded by _mutex
    SQLiteConnection _connection;
};

} // namespace Lumivast::Common::Sqlite::Database::detail
