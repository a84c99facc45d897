#pragma once

#include "Lumivast.Common/Types/DeviceInfo/IDeviceInfoProvider.h"

namespace Lumivast::Common::Types::DeviceInfo {

//! Base of the platform-specific device-information providers: they supply the facts, the base
//! composes the full identifier from them.
class BaseDeviceInfoProvider : public IDeviceInfoProvider
{
public:
    [[nodiscard]] QVersionNumber Version() const override = 0;
    [[nodiscard]] QString PlatformName() const override = 0;
    [[nodiscard]] QString PlatformVersion() const override = 0;
    [[nodiscard]] Platforms CurrentPlatform() const override = 0;
    [[nodiscard]] QString DeviceName() const override = 0;
    [[nodiscard]] QString UniqueDeviceId() const override = 0;
    //! "Version {0} ({1} {2}) {3}" with the version cut to major.minor.build (a missing
    //! component reads 0), the platform name, the platform version and `buildEnvironment`.
    [[nodiscard]] QString FullIdentifier(const QString& buildEnvironment) const override;
    [[nodiscard]] bool IsDevice() const override = 0;
    [[nodiscard]] DeviceInfo::UserInterfaceIdiom UserInterfaceIdiom() const override = 0;
};

} // namespace Lumivast::Common::Types::DeviceInfo
