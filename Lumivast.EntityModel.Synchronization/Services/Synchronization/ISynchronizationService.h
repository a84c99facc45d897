#pragma once

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationInfo.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationSettings.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The engine's entry point for synchronisation runs. The application starts runs only here.
class ISynchronizationService
{
public:
    virtual ~ISynchronizationService() = default;

    //! The info of a new run, of the run already active (the settings are then ignored), or null
    //! while the gate is closed. Null settings: both directions, every record type.
    //! InvalidOperationException "No user found while synchronizing!" while nobody is signed in.
    [[nodiscard]] virtual QCoro::Task<SynchronizationInfoPtr>
    RequestSync(std::shared_ptr<const SynchronizationSettings> settings) = 0;
    //! RequestSync with incoming settings over every record type and no repair type.
    [[nodiscard]] virtual QCoro::Task<SynchronizationInfoPtr> RequestBaseSync() = 0;
    //! The info of the active run, or null; never waits.
    [[nodiscard]] virtual SynchronizationInfoPtr GetActiveSync() const = 0;
    //! Starts the periodic requests at the interval of the application setting.
    [[nodiscard]] virtual QCoro::Task<> EnablePeriodicSynchronisation() = 0;
    virtual void DisablePeriodicSynchronisation() = 0;
    //! When the last run without exceptions ended; none before the first or without a user.
    [[nodiscard]] virtual QCoro::Task<std::optional<Common::System::DateTime>> GetLastSuccessfulSyncDate() = 0;

protected:
    ISynchronizationService() = default;
    ISynchronizationService(const ISynchronizationService&) = delete;
    ISynchronizationService& operator=(const ISynchronizationService&) = delete;
};

using ISynchronizationServicePtr = std::shared_ptr<ISynchronizationService>;

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
