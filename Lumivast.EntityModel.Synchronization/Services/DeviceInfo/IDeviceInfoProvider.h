#pragma once

#include <QString>

namespace Lumivast::EntityModel::Synchronization::Services::DeviceInfo {

//! Facts about the device and the application, supplied by the platform head.
class IDeviceInfoProvider
{
public:
    virtual ~IDeviceInfoProvider() = default;

    [[nodiscard]] virtual QString GetAppVersion() const = 0;
    //! Operating system, device, memory and launch data as JSON text.
    [[nodiscard]] virtual QString GetDeviceInformationAsJson() const = 0;
    //! The same as an HTML table.
    [[nodiscard]] virtual QString GetDeviceInformationAsHtmlTable() const = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::DeviceInfo
