#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Status/StatusService.h"

#include "Lumivast.Framework/Events/EventAggregator.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! The status service that publishes every change of the network as NetworkChangedMessage.
class HostedStatusService : public Services::Status::StatusService
{
public:
    //! Throws ArgumentNullException ("ea").
    explicit HostedStatusService(std::shared_ptr<Framework::Events::EventAggregator> ea);

protected:
    void PublishNetworkChangedMessage(bool isInternetAvailable) override;

private:
    const std::shared_ptr<Framework::Events::EventAggregator> _eventAggregator;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted
