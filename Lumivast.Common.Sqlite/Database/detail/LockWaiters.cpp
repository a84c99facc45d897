/*
 * Coordinates connections of one process that compete for the same file's lock, using two counters
 * under one mutex and condition variable. A waiter notes the release count, tries the lock, and on
 * failure sleeps until the count differs. Enter and Leave bracket that wait, so another connection
 * can hold back until the waiting count is zero.
 */
#include "Lumivast.Common.Sqlite/Database/detail/LockWaiters.h"

#include <QHash>

namespace Lumivast::Common::Sqlite::Database::detail {

std::shared_ptr<LockWaiters> LockWaiters::ForFile(const QString& canonicalPath)
{
    static std::mutex mutex;
    static QHash<QString, std::weak_ptr<LockWaiters>> files;
    // Held through lookup and creation, so two threads opening the same path at once get the same
    // object.
    const std::lock_guard guard(mutex);
    // The files of closed connections leave as new ones come, so the table stays as small as
    // the set of open files.
    files.removeIf([](const auto& entry) { return entry.value().expired(); });
    std::weak_ptr<LockWaiters>& slot = files[canonicalPath];
    std::shared_ptr<LockWaiters> waiters = slot.lock();
    if (!waiters) {
        waiters = std::make_shared<LockWaiters>();
        slot = waiters;
    }
    return waiters;
}

void LockWaiters::Enter()
{
    const std::lock_guard guard(_mutex);
    _waiting.fetch_add(1, std::memory_order_acq_rel);
}

// The count changes under the mutex although it is atomic: otherwise the change and its
// notification could fall between a sleeper's check and its sleep, and be missed.
void LockWaiters::Leave()
{
    {
        const std::lock_guard guard(_mutex);
        _waiting.fetch_sub(1, std::memory_order_acq_rel);
    }
    _changed.notify_all();
}

void LockWaiters::Released()
{
    {
        const std::lock_guard guard(_mutex);
        _releases.fetch_add(1, std::memory_order_acq_rel);
    }
    // Wakes all, because sleepers on this variable wait for two different conditions.
    _changed.notify_all();
}

std::uint64_t LockWaiters::WaitForRelease(std::uint64_t seen, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(_mutex);
    // With seen at 4 and a release before this call, the count is 5 and the wait ends at once.
    _changed.wait_for(lock, timeout, [&] { return _releases.load(std::memory_order_acquire) != seen; });
    return _releases.load(std::memory_order_acquire);
}

void LockWaiters::WaitUntilNoneWaits(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(_mutex);
    _changed.wait_for(lock, timeout, [&] { return _waiting.load(std::memory_order_acquire) == 0; });
}

} // namespace Lumivast::Common::Sqlite::Database::detail
