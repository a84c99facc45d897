/*
 * Grants locks per object type and id from in-memory tables, one table per type. TryLock and Lock
 * take a free id by adding its key; Lock otherwise queues a numbered completion behind the key and
 * awaits it in AwaitLock. That wait ends in one of two ways: ObjectLock's ReleaseOnce completes it
 * with a new lock, or CancelLockWait removes it from the queue and cancels it. Both run under the
 * table's mutex, so a waiter is either handed the lock or cancelled, not both.
 */
#include "Lumivast.ContentModel/Locking/Implementations/DictionaryObjectLocker.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <optional>
#include <utility>

namespace Lumivast::ContentModel::Locking::Implementations {

using Handle = IObjectLocker::Handle;
using Common::Threading::TaskCompletionSource;

namespace {

// Leaves the line when the waiter's token is cancelled.
struct Canceller
{
    // Shared ownership keeps the table, and so its mutex, alive for as long as the callback may
    // run.
    std::shared_ptr<DictionaryObjectLocker::LockTable> locks;
    BoxedObject id;
    std::uint64_t waiter;
    // CancelLockWait is private to the locker, so this outside struct gets it as a pointer from
    // AwaitLock. It must be noexcept, since an exception leaving a stop callback terminates the
    // program.
    void (*cancel)(const std::shared_ptr<DictionaryObjectLocker::LockTable>&, const BoxedObject&,
                   std::uint64_t) noexcept;

    void operator()() const noexcept { cancel(locks, id, waiter); }
};

} // namespace

std::shared_ptr<DictionaryObjectLocker::LockTable> DictionaryObjectLocker::LocksForType(
    const std::type_info& objectType)
{
    // Guards the map of tables and is released on return, before a caller locks the table itself,
    // so the two mutexes are not nested. Tables stay in the map once created.
    std::lock_guard guard(_tablesLock);
    auto& table = _lockedInstances[std::type_index(objectType)];
    if (!table)
        table = std::make_shared<LockTable>();
    return table;
}

Handle DictionaryObjectLocker::TakeLock(const std::shared_ptr<LockTable>& locks,
                                        const std::type_info& objectType, const BoxedObject& id)
{
    locks->waiters.emplace(id, std::list<LockTable::Waiter>());
    return std::make_shared<ObjectLock>(objectType, id, locks);
}

Handle DictionaryObjectLocker::TryLock(const std::type_info& objectType, BoxedObject id)
{
    const std::shared_ptr<LockTable> locks = LocksForType(objectType);
    std::lock_guard guard(locks->lock);
    // The key alone decides: an empty list still means locked, just with nobody waiting.
    if (locks->waiters.contains(id))
        return nullptr;
    return TakeLock(locks, objectType, id);
}

bool DictionaryObjectLocker::IsLocked(const std::type_info& objectType, const BoxedObject& id)
{
    const std::shared_ptr<LockTable> locks = LocksForType(objectType);
    std::lock_guard guard(locks->lock);
    return locks->waiters.contains(id);
}

QCoro::Task<Handle> DictionaryObjectLocker::Lock(const std::type_info& objectType, BoxedObject id,
                                                 std::stop_token cancellationToken)
{
    const std::shared_ptr<LockTable> locks = LocksForType(objectType);
    {
        std::lock_guard guard(locks->lock);
        // The uncontended path returns here and does not look at the token, so a free object is
        // granted even to a cancelled caller.
        if (!locks->waiters.contains(id)) {
            Handle taken = TakeLock(locks, objectType, id);
            co_return taken;
        }
    }
    // A second look: the holder may have released it in between.
    TaskCompletionSource<Handle> completion;
    std::uint64_t waiter = 0;
    {
        std::lock_guard guard(locks->lock);
        const auto found = locks->waiters.find(id);
        if (found == locks->waiters.end()) {
            Handle taken = TakeLock(locks, objectType, id);
            co_return taken;
        }
        // Counts from 1 within the table and tells apart waiters that queue for the same id. The
        // queue gets a copy of the completion and AwaitLock the original, so the hand-over relies
        // on both sharing one outcome.
        waiter = ++locks->lastWaiter;
        found->second.push_back({waiter, completion});
    }
    // Called after the guard's scope has ended: the mutex must not be held across the wait, or the
    // holder could not release.
    QCoro::Task<Handle> wait = AwaitLock(locks, std::move(id), std::move(completion), waiter,
                                         std::move(cancellationToken));
    co_return co_await std::move(wait);
}

QCoro::Task<Handle> DictionaryObjectLocker::AwaitLock(std::shared_ptr<LockTable> locks, BoxedObject id,
                                                      TaskCompletionSource<Handle> completion,
                                                      std::uint64_t waiter, std::stop_token cancellationToken)
{
    // Registered for as long as the wait lasts; a token cancelled already leaves the line here.
    std::optional<std::stop_callback<Canceller>> registration;
    // Must follow the queueing in Lock. With a token that is already stopped the callback runs
    // inside this constructor, and it has to find the waiter's entry to cancel it.
    registration.emplace(cancellationToken, Canceller{locks, id, waiter, &CancelLockWait});
    Handle lock = co_await completion.Task();
    co_return lock;
}

void DictionaryObjectLocker::CancelLockWait(const std::shared_ptr<LockTable>& locks, const BoxedObject& id,
                                            std::uint64_t waiter) noexcept
{
    // Declared outside the guarded scope so that this copy of the completion outlives both the
    // erased entry and the lock.
    std::optional<TaskCompletionSource<Handle>> cancelled;
    try {
        std::lock_guard guard(locks->lock);
        const auto found = locks->waiters.find(id);
        if (found == locks->waiters.end()) {
            Common::Debugging::Logger::Warning(
                QStringLiteral("Lock %1 could not be cancelled!").arg(id.ToString()), QStringLiteral("CancelLockWait"));
            return;
        }
        for (auto entry = found->second.begin(); entry != found->second.end(); ++entry) {
            // With waiters 3, 4 and 5 queued, cancelling 4 leaves 3 and 5 in order. If the number
            // is gone, the lock was already granted and the loop ends without effect. The break is
            // needed because the erase invalidates `entry`.
            if (entry->number == waiter) {
                cancelled = entry->completion;
                found->second.erase(entry);
                cancelled->TrySetCanceled();
                break;
            }
        }
    } catch (...) {
        // Only an allocation can fail here; the waiter then keeps waiting for the lock.
    }
}

DictionaryObjectLocker::ObjectLock::ObjectLock(const std::type_info& objectType, BoxedObject id,
                                               std::shared_ptr<LockTable> locks)
    : _objectType(objectType)
    , _id(std::move(id))
    , _locks(std::move(locks))
{
}

DictionaryObjectLocker::ObjectLock::~ObjectLock()
{
    try {
        (void)ReleaseOnce();
    } catch (...) {
        // Releasing allocates nothing; a destructor reports nothing anyway.
    }
}

void DictionaryObjectLocker::ObjectLock::Dispose()
{
    // The answer is the state before the call, so a first release gets Held and passes, even if it
    // has just freed the object.
    if (ReleaseOnce() == Freed)
        throw Common::System::ObjectDisposedException(
            QStringLiteral("%1(%2, %3)")
                .arg(Common::System::ShortTypeName(typeid(*this)), Common::System::ShortTypeName(_objectType),
                     _id.ToString()));
}

DictionaryObjectLocker::ObjectLock::Release DictionaryObjectLocker::ObjectLock::ReleaseOnce()
{
    // The next holder's side of the hand-over; destroyed only after the table's lock is left.
    std::optional<TaskCompletionSource<Handle>> next;
    std::lock_guard guard(_locks->lock);
    // Read under the table's lock, so of two concurrent releases the second sees the first one's
    // result and changes nothing.
    const int before = _fullyDisposed.load();
    if (before != Held)
        return static_cast<Release>(before);
    const auto found = _locks->waiters.find(_id);
    if (found == _locks->waiters.end() || found->second.empty()) {
        if (found != _locks->waiters.end())
            _locks->waiters.erase(found);
        _fullyDisposed = Freed;
        return Held;
    }
    next = found->second.front().completion;
    // The key stays while the lock changes hands. With 7 and 8 waiting, 7 gets a new lock, 8
    // remains in the list, and a TryLock still finds the id taken.
    found->second.pop_front();
    _fullyDisposed = HandedOver;
    // If nobody keeps the new lock, its destructor releases it at once on this thread and passes
    // the object on. That re-enters the same table lock, which is why the mutex is recursive.
    next->TrySetResult(std::make_shared<ObjectLock>(_objectType, _id, _locks));
    return Held;
}

} // namespace Lumivast::ContentModel::Locking::Implementations
