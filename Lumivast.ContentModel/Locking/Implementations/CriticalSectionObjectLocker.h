#pragma once

#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Locking/ICriticalSectionLocker.h"
#include "Lumivast.ContentModel/Locking/IObjectLocker.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <stop_token>
#include <typeinfo>

namespace Lumivast::ContentModel::Locking::Implementations {

//! An object locker whose locks also block a critical section: while any object is locked
//! through it, the critical section stays closed (and the work inside it was cancelled when the
//! block was taken). The block is taken after the object lock is held and released before it.
//! Thread-safe as its two parts are; a wait keeps both parts alive.
class CriticalSectionObjectLocker : public IObjectLocker
{
public:
    using IObjectLocker::IsLocked;
    using IObjectLocker::Lock;
    using IObjectLocker::TryLock;

    //! ArgumentNullException("delegateLocker") or ("criticalSectionLock") for a missing part.
    CriticalSectionObjectLocker(std::shared_ptr<IObjectLocker> delegateLocker,
                                std::shared_ptr<ICriticalSectionLocker> criticalSectionLock);

    //! Waits for the object lock, then blocks the critical section. When the token is cancelled
    //! by the time the object lock is held, that lock is released again and the result is null.
    [[nodiscard]] QCoro::Task<Handle> Lock(const std::type_info& objectType, BoxedObject id,
                                           std::stop_token cancellationToken) override;
    [[nodiscard]] Handle TryLock(const std::type_info& objectType, BoxedObject id) override;
    [[nodiscard]] bool IsLocked(const std::type_info& objectType, const BoxedObject& id) override;

private:
    static QCoro::Task<Handle> LockAsync(std::shared_ptr<IObjectLocker> delegateLocker,
                                         std::shared_ptr<ICriticalSectionLocker> criticalSectionLock,
                                         const std::type_info& objectType, BoxedObject id,
                                         std::stop_token cancellationToken);

    std::shared_ptr<IObjectLocker> _delegateLocker;
    std::shared_ptr<ICriticalSectionLocker> _criticalSectionLock;
};

} // namespace Lumivast::ContentModel::Locking::Implementations
