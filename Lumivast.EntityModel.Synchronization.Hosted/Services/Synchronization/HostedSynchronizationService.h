/*
 * Declares a thin layer over the synchronization base class: two overridden hooks and the
 * aggregator they publish to. The base decides when the hooks run; this class decides only where
 * the news goes. Since it is final, other ways of announcing a run need their own class derived
 * from the base.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationService.h"
#include "Lumivast.Framework/Events/EventAggregator.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! The synchronization service that announces the start and the end of every run on the event
//! aggregator (SynchronizationStartedEvent, SynchronizationFinishedEvent), from the
//! orchestration thread.
class HostedSynchronizationService final : public Services::Synchronization::SynchronizationService
{
public:
    //! As the base; the aggregator is required as well.
    HostedSynchronizationService(Services::User::IUserServicePtr userService,
                                 std::shared_ptr<Services::Database::IDatabaseService> databaseService,
                                 Services::Synchronization::ISyncChainBuilderPtr syncChainBuilder,
                                 std::shared_ptr<BaseAppEntityDefinition> appEntityDefinition,
                                 std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraintsCollection,
                                 std::shared_ptr<Services::Synchronization::ISynchronizationLock> synchronizationLock,
                                 std::shared_ptr<Framework::Events::EventAggregator> ea,
                                 Services::ClientProvider::IHttpClientProviderPtr httpClientProvider,
                                 std::shared_ptr<Services::Settings::IAppSettingsService> appSettingsService);

protected:
    // Protected because it is a hook for the base class, not a way for callers to announce a run.
    void PublishSynchronizationStartedEvent(const Services::Synchronization::SynchronizationInfoPtr& syncInfo) override;
    // Counterpart of the started hook, taking the same kind of info pointer.
    void PublishSynchronizationFinishedEvent(const Services::Synchronization::SynchronizationInfoPtr& syncInfo) override;

private:
    // Set once in the constructor, which rejects null, so both hooks publish without checking it.
    // Shared ownership keeps the aggregator alive as long as the service.
    const std::shared_ptr<Framework::Events::EventAggregator> _eventAggregator;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted
