#pragma once

#include "Lumivast.Common/Types/DeviceInfo/IDeviceIdProvider.h"
#include "Lumivast.Common/Types/DeviceInfo/UserInterfaceIdiom.h"
#include "Lumivast.Common/Types/Platforms.h"

#include <QString>
#include <QVersionNumber>

namespace Lumivast::Common::Types::DeviceInfo {

//! Facts about the device and the application build running on it.
class IDeviceInfoProvider : public IDeviceIdProvider
{
public:
    //! The application's version: major, minor, build, revision.
    [[nodiscard]] virtual QVersionNumber Version() const = 0;
    [[nodiscard]] virtual QString PlatformName() const = 0;
    [[nodiscard]] virtual QString PlatformVersion() const = 0;
    [[nodiscard]] virtual Platforms CurrentPlatform() const = 0;
    //! "Version {major.minor.build} ({platform name} {platform version}) {buildEnvironment}".
    [[nodiscard]] virtual QString FullIdentifier(const QString& buildEnvironment) const = 0;
    //! True on a real device, false in an emulator.
    [[nodiscard]] virtual bool IsDevice() const = 0;
    [[nodiscard]] virtual QString DeviceName() const = 0;
    [[nodiscard]] virtual DeviceInfo::UserInterfaceIdiom UserInterfaceIdiom() const = 0;
};

} // namespace Lumivast::Common::Types::DeviceInfo
