/*
 * Takes an object lock from one locker, then closes a critical section, and hands the caller both
 * as one CombinedUnlocker. The order matters: a block cancels running work, so it is taken once
 * the object lock is certain. TryLock does this at once, Lock after a wait in a static coroutine.
 * IsLocked asks the object locker alone, so its answer says nothing about other blocks of the
 * section.
 */
#include "Lumivast.ContentModel/Locking/Implementations/CriticalSectionObjectLocker.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Locking/CriticalSectionUnlocker.h"
#include "Lumivast.ContentModel/Locking/Implementations/CombinedUnlocker.h"

#include <utility>

namespace Lumivast::ContentModel::Locking::Implementations {

CriticalSectionObjectLocker::CriticalSectionObjectLocker(std::shared_ptr<IObjectLocker> delegateLocker,
                                                         std::shared_ptr<ICriticalSectionLocker> criticalSectionLock)
    : _delegateLocker(std::move(delegateLocker))
    , _criticalSectionLock(std::move(criticalSectionLock))
{
    if (!_delegateLocker)
        throw Common::System::ArgumentNullException(QStringLiteral("delegateLocker"));
    if (!_criticalSectionLock)
        throw Common::System::ArgumentNullException(QStringLiteral("criticalSectionLock"));
}

IObjectLocker::Handle CriticalSectionObjectLocker::TryLock(const std::type_info& objectType, BoxedObject id)
{
    Handle objectLock = _delegateLocker->TryLock(objectType, std::move(id));
    // A busy object ends the try before Block, so a refused caller does not disturb the work in
    // the critical section.
    if (!objectLock)
        return nullptr;
    auto block = std::make_unique<CriticalSectionUnlocker>(_criticalSectionLock->Block());
    return std::make_shared<CombinedUnlocker>(std::move(objectLock), std::move(block));
}

QCoro::Task<IObjectLocker::Handle> CriticalSectionObjectLocker::Lock(const std::type_info& objectType,
                                                                     BoxedObject id,
                                                                     std::stop_token cancellationToken)
{
    // The coroutine gets its own shared pointers and does not use `this`, so it does not depend on
    // this object during the wait.
    return LockAsync(_delegateLocker, _criticalSectionLock, objectType, std::move(id), std::move(cancellationToken));
}

QCoro::Task<IObjectLocker::Handle> CriticalSectionObjectLocker::LockAsync(
    std::shared_ptr<IObjectLocker> delegateLocker, std::shared_ptr<ICriticalSectionLocker> criticalSectionLock,
    const std::type_info& objectType, BoxedObject id, std::stop_token cancellationToken)
{
    // The token is copied, not moved, because it is read again after the wait.
    QCoro::Task<Handle> wait = delegateLocker->Lock(objectType, std::move(id), cancellationToken);
    Handle objectLock = co_await std::move(wait);
    // A cancellation can come after the lock was granted but before this code resumes, and the
    // wait then ends without an error. Giving the lock back before Block spares the guarded work a
    // cancellation for a caller that gave up.
    if (cancellationToken.stop_requested()) {
        if (objectLock)
            objectLock->Dispose();
        co_return Handle();
    }
    auto block = std::make_unique<CriticalSectionUnlocker>(criticalSectionLock->Block());
    co_return std::make_shared<CombinedUnlocker>(std::move(objectLock), std::move(block));
}

bool CriticalSectionObjectLocker::IsLocked(const std::type_info& objectType, const BoxedObject& id)
{
    return _delegateLocker->IsLocked(objectType, id);
}

} // namespace Lumivast::ContentModel::Locking::Implementations
