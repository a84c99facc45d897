#pragma once

#include "Lumivast.ContentModel/Locking/CriticalSectionUnlocker.h"
#include "Lumivast.ContentModel/Locking/IObjectLock.h"

#include <atomic>
#include <memory>

namespace Lumivast::ContentModel::Locking::Implementations {

//! An object lock together with the block of the critical section taken for it. `Dispose`
//! releases the block first (which may reopen the critical section), then the object lock; a
//! second `Dispose` does nothing. Destroyed without `Dispose`, it releases nothing itself, but
//! its parts release themselves as they are destroyed: the block, and the object lock unless
//! somebody else still holds it.
class CombinedUnlocker final : public IObjectLock
{
public:
    //! ArgumentNullException("objectLock") or ("criticalLock") for a missing part.
    CombinedUnlocker(std::shared_ptr<IObjectLock> objectLock, std::unique_ptr<CriticalSectionUnlocker> criticalLock);
    ~CombinedUnlocker() override;
    CombinedUnlocker(const CombinedUnlocker&) = delete;
    CombinedUnlocker& operator=(const CombinedUnlocker&) = delete;

    void Dispose() override;

private:
    std::unique_ptr<CriticalSectionUnlocker> _criticalLock;
    std::shared_ptr<IObjectLock> _objectLock;
    std::atomic<bool> _isDiposed{false};
};

} // namespace Lumivast::ContentModel::Locking::Implementations
