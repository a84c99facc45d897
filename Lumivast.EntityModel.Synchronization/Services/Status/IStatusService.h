#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Status/NetworkEventArgs.h"

#include "Lumivast.Common/System/Event.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Status {

//! Whether the device has internet access, and every change of it.
class IStatusService
{
public:
    using NetworkChangedEvent = Common::System::Event<IStatusService*, const NetworkEventArgs&>;

    virtual ~IStatusService() = default;

    //! Read anew on every call.
    [[nodiscard]] virtual bool IsInternetAvailable() const = 0;
    //! Raised with the service and the availability after every change of the network.
    [[nodiscard]] virtual NetworkChangedEvent& NetworkChanged() = 0;

protected:
    IStatusService() = default;
    IStatusService(const IStatusService&) = delete;
    IStatusService& operator=(const IStatusService&) = delete;
};

using IStatusServicePtr = std::shared_ptr<IStatusService>;

} // namespace Lumivast::EntityModel::Synchronization::Services::Status
