/*
 * Abstract interface for reading a device's identifier as text; copying is protected so that an
 * implementation can't be sliced through this base.
 */
#pragma once

#include <QString>

namespace Lumivast::Common::Types::DeviceInfo {

//! The identifier of this device.
class IDeviceIdProvider
{
public:
    virtual ~IDeviceIdProvider() = default;

    [[nodiscard]] virtual QString UniqueDeviceId() const = 0;

protected:
    IDeviceIdProvider() = default;
    IDeviceIdProvider(const IDeviceIdProvider&) = default;
    IDeviceIdProvider& operator=(const IDeviceIdProvider&) = default;
};

} // namespace Lumivast::Common::Types::DeviceInfo
