/*
 * Derives one open or closed state from three reported conditions and applies it to the locker.
 * Each setter stores its value and calls UpdateSyncLock under the monitor, which takes or releases
 * the single block only when the state changes.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationLock.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

SynchronizationLock::SynchronizationLock()
    : _lock(std::make_shared<ContentModel::Locking::ReentrantCriticalSectionLocker>())
{
    const std::scoped_lock monitor(_monitor);
    UpdateSyncLock();
}

std::pair<bool, std::stop_token> SynchronizationLock::Enter()
{
    // The token belongs to the locker's open period, so a caller that got in must watch it to
    // notice the gate closing.
    std::stop_token token;
    if (_lock->TryEnter(token))
        return {true, token};
    return {false, std::stop_token()};
}

void SynchronizationLock::SetViewAllowsSync(bool allowed)
{
    const std::scoped_lock monitor(_monitor);
    _viewAllowsSync = allowed;
    UpdateSyncLock();
}

void SynchronizationLock::SetAppIsInBackground(bool isInBackground)
{
    const std::scoped_lock monitor(_monitor);
    _appIsInBackground = isInBackground;
    UpdateSyncLock();
}

void SynchronizationLock::SetInternetAvailable(bool internetAvailable)
{
    const std::scoped_lock monitor(_monitor);
    _internetAvailable = internetAvailable;
    UpdateSyncLock();
}

bool SynchronizationLock::SyncAllowed() const noexcept
{
    // Example: with internet, a view that forbids synchronisation still lets runs in while the app
    // is in the background; without internet neither flag helps.
    return _internetAvailable && (_viewAllowsSync || _appIsInBackground);
}

void SynchronizationLock::UpdateSyncLock()
{
    if (SyncAllowed()) {
        if (_activeSynchronizationLock) {
            auto block = std::move(*_activeSynchronizationLock);
            // The member is emptied before Dispose, so a setter called again from within it finds
            // no block to release twice.
            _activeSynchronizationLock.reset();
            block.Dispose();
        }
    } else if (!_activeSynchronizationLock) {
        _activeSynchronizationLock.emplace(_lock->Block());
    }
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
