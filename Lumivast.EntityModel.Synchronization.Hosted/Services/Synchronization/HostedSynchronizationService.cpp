/*
 * Connects the synchronization base class to the event aggregator. The base does the work of a run
 * and calls the two overrides, which pass the run's info on as events of different types, so a
 * subscriber can listen for the start or the end alone. The aggregator is the only state added
 * here.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/HostedSynchronizationService.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationFinishedEvent.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationStartedEvent.h"

namespace Lumivast::EntityModel::Synchronization::Hosted {

// Everything but the aggregator is moved into the base, which is constructed first; a missing
// aggregator is therefore reported only after the base has accepted its own arguments.
HostedSynchronizationService::HostedSynchronizationService(
    Services::User::IUserServicePtr userService, std::shared_ptr<Services::Database::IDatabaseService> databaseService,
    Services::Synchronization::ISyncChainBuilderPtr syncChainBuilder,
    std::shared_ptr<BaseAppEntityDefinition> appEntityDefinition,
    std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraintsCollection,
    std::shared_ptr<Services::Synchronization::ISynchronizationLock> synchronizationLock,
    std::shared_ptr<Framework::Events::EventAggregator> ea, Services::ClientProvider::IHttpClientProviderPtr httpClientProvider,
    std::shared_ptr<Services::Settings::IAppSettingsService> appSettingsService)
    : SynchronizationService(std::move(userService), std::move(databaseService), std::move(syncChainBuilder),
                             std::move(appEntityDefinition), std::move(statusConstraintsCollection),
                             std::move(synchronizationLock), std::move(httpClientProvider), std::move(appSettingsService))
    , _eventAggregator(Common::SimpleContracts::NotNull(std::move(ea)))
{
}

void HostedSynchronizationService::PublishSynchronizationStartedEvent(
    const Services::Synchronization::SynchronizationInfoPtr& syncInfo)
{
    // The info pointer goes out as received, without a copy of the info itself.
    _eventAggregator->Publish<SynchronizationStartedEvent>(syncInfo);
}

void HostedSynchronizationService::PublishSynchronizationFinishedEvent(
    const Services::Synchronization::SynchronizationInfoPtr& syncInfo)
{
    // The finished event has the same pointer type as its payload, so a handler reads the run's
    // outcome from the info, not from the event type.
    _eventAggregator->Publish<SynchronizationFinishedEvent>(syncInfo);
}

} // namespace Lumivast::EntityModel::Synchronization::Hosted
