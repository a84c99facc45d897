/*
 * Joins an object lock and a critical-section block into one lock whose Dispose gives back both,
 * with an atomic flag that turns repeats into no-ops.
 */
#include "Lumivast.ContentModel/Locking/Implementations/CombinedUnlocker.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <utility>

namespace Lumivast::ContentModel::Locking::Implementations {

CombinedUnlocker::CombinedUnlocker(std::shared_ptr<IObjectLock> objectLock,
                                   std::unique_ptr<CriticalSectionUnlocker> criticalLock)
    : _criticalLock(std::move(criticalLock))
    , _objectLock(std::move(objectLock))
{
    if (!_objectLock)
        throw Common::System::ArgumentNullException(QStringLiteral("objectLock"));
    if (!_criticalLock)
        throw Common::System::ArgumentNullException(QStringLiteral("criticalLock"));
}

CombinedUnlocker::~CombinedUnlocker()
{
    _isDiposed = true;
}

void CombinedUnlocker::Dispose()
{
    // CriticalSectionUnlocker throws on a second Dispose, so without this exchange a repeated or
    // concurrent call would fail below.
    if (_isDiposed.exchange(true))
        return;
    _criticalLock->Dispose();
    _objectLock->Dispose();
}

} // namespace Lumivast::ContentModel::Locking::Implementations
