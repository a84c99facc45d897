/*
 * Turns the base status service's network notification into a message on the event aggregator.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Status/HostedStatusService.h"

#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Status/NetworkChangedMessage.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Synchronization::Hosted {

// The check sits in the initializer because the member is const; a null pointer throws before the
// object exists.
HostedStatusService::HostedStatusService(std::shared_ptr<Framework::Events::EventAggregator> ea)
    : _eventAggregator(ea ? std::move(ea) : throw Common::System::ArgumentNullException(QStringLiteral("ea")))
{
}

void HostedStatusService::PublishNetworkChangedMessage(bool isInternetAvailable)
{
    _eventAggregator->Publish<NetworkChangedMessage>(isInternetAvailable);
}

} // namespace Lumivast::EntityModel::Synchronization::Hosted
