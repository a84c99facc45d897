#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationLock.h"

#include "Lumivast.ContentModel/Locking/ReentrantCriticalSectionLocker.h"

#include <memory>
#include <mutex>
#include <optional>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The gate over one critical-section locker: while closed it holds one block of the locker,
//! which refuses entries and has cancelled the token of the runs of the last open period.
//!
//! A new gate is closed: nothing is known yet of the three conditions, and a gate that let a run
//! in before the first report would contradict its own rule. The first report that makes
//! synchronisation allowed opens it.
//!
//! The setters may be called from any thread; they are serialised by the gate's monitor, which a
//! stop callback running inside a setter (on the same thread) may take again. Enter takes only
//! the locker's own short lock.
class SynchronizationLock final : public ISynchronizationLock
{
public:
    SynchronizationLock();
    SynchronizationLock(const SynchronizationLock&) = delete;
    SynchronizationLock& operator=(const SynchronizationLock&) = delete;

    [[nodiscard]] std::pair<bool, std::stop_token> Enter() override;
    void SetViewAllowsSync(bool allowed) override;
    void SetAppIsInBackground(bool isInBackground) override;
    void SetInternetAvailable(bool internetAvailable) override;

private:
    void UpdateSyncLock();
    [[nodiscard]] bool SyncAllowed() const noexcept;

    const std::shared_ptr<ContentModel::Locking::ICriticalSectionLocker> _lock;
    std::recursive_mutex _monitor;
    std::optional<ContentModel::Locking::CriticalSectionUnlocker> _activeSynchronizationLock;
    bool _viewAllowsSync = false;
    bool _appIsInBackground = false;
    bool _internetAvailable = false;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
