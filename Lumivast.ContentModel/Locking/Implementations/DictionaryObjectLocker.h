#pragma once

#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Locking/IObjectLock.h"
#include "Lumivast.ContentModel/Locking/IObjectLocker.h"

#include <QCoro/QCoroTask>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Lumivast::ContentModel::Locking::Implementations {

//! The object locker over one lock table per object type. An id is locked exactly while it is a
//! key of its type's table; its waiters queue behind it in arrival order. Releasing a lock hands
//! it to the first waiter under the table's lock, so nobody can get in between; every holder
//! gets a lock object of its own, so a second release by a previous holder can never release
//! the next holder's lock.
//!
//! Thread-safe. Each table has its own (recursive) lock, under which all its changes happen.
//! A waiter is woken on its own thread (its continuation is posted there), never inside the
//! releasing call. Locks keep their table alive, so they may outlive the locker.
class DictionaryObjectLocker : public IObjectLocker
{
public:
    using IObjectLocker::IsLocked;
    using IObjectLocker::Lock;
    using IObjectLocker::TryLock;

    class ObjectLock;

    DictionaryObjectLocker() = default;
    DictionaryObjectLocker(const DictionaryObjectLocker&) = delete;
    DictionaryObjectLocker& operator=(const DictionaryObjectLocker&) = delete;

    [[nodiscard]] QCoro::Task<Handle> Lock(const std::type_info& objectType, BoxedObject id,
                                           std::stop_token cancellationToken) override;
    [[nodiscard]] Handle TryLock(const std::type_info& objectType, BoxedObject id) override;
    [[nodiscard]] bool IsLocked(const std::type_info& objectType, const BoxedObject& id) override;

    //! One type's ids and their waiters; also the lock that guards them.
    struct LockTable
    {
        struct Waiter
        {
            std::uint64_t number;
            Common::Threading::TaskCompletionSource<Handle> completion;
        };

        std::recursive_mutex lock;
        std::unordered_map<BoxedObject, std::list<Waiter>> waiters;
        std::uint64_t lastWaiter = 0;
    };

private:
    //! The table of `objectType`, created on first use.
    [[nodiscard]] std::shared_ptr<LockTable> LocksForType(const std::type_info& objectType);
    //! Marks `id` as locked and makes its holder's lock; under the table's lock, `id` absent.
    [[nodiscard]] static Handle TakeLock(const std::shared_ptr<LockTable>& locks,
                                         const std::type_info& objectType, const BoxedObject& id);
    //! Takes the waiter out of the line and fails its wait with a cancellation error; a waiter
    //! that got the lock already is left alone.
    static void CancelLockWait(const std::shared_ptr<LockTable>& locks, const BoxedObject& id,
                               std::uint64_t waiter) noexcept;

    static QCoro::Task<Handle> AwaitLock(std::shared_ptr<LockTable> locks, BoxedObject id,
                                         Common::Threading::TaskCompletionSource<Handle> completion,
                                         std::uint64_t waiter, std::stop_token cancellationToken);

    std::mutex _tablesLock;
    std::unordered_map<std::type_index, std::shared_ptr<LockTable>> _lockedInstances;
};

//! The lock of one holder. `Dispose` hands the object to the first waiter (with a lock of its
//! own) or frees it. A second `Dispose` after the object was freed fails with
//! ObjectDisposedException "ObjectLock({object type}, {id})"; after a hand-over it does nothing.
//! Destroying a lock that is still held releases it.
class DictionaryObjectLocker::ObjectLock final : public IObjectLock
{
public:
    ObjectLock(const std::type_info& objectType, BoxedObject id, std::shared_ptr<LockTable> locks);
    ~ObjectLock() override;
    ObjectLock(const ObjectLock&) = delete;
    ObjectLock& operator=(const ObjectLock&) = delete;

    void Dispose() override;

private:
    enum Release : int
    {
        Held,
        HandedOver,
        Freed,
    };

    // Releases under the table's lock and answers what the lock was before.
    Release ReleaseOnce();

    std::atomic<int> _fullyDisposed{Held};
    const std::type_info& _objectType;
    const BoxedObject _id;
    const std::shared_ptr<LockTable> _locks;
};

} // namespace Lumivast::ContentModel::Locking::Implementations
