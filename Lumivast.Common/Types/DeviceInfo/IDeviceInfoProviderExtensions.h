/*
 * Static helpers that compare the idiom a provider reports with a wanted one; the three named
 * questions pass through IsUserInterfaceIdiom, which asks the provider anew on each call.
 */
#pragma once

#include "Lumivast.Common/Types/DeviceInfo/IDeviceInfoProvider.h"

namespace Lumivast::Common::Types::DeviceInfo {

//! Questions about the user-interface idiom of a device.
class IDeviceInfoProviderExtensions
{
public:
    IDeviceInfoProviderExtensions() = delete;

    // Idioms without a helper of their own, such as Car or Watch, can be tested here; for those
    // and for Unspecified the three named helpers return false.
    [[nodiscard]] static bool IsUserInterfaceIdiom(const IDeviceInfoProvider& provider,
                                                   DeviceInfo::UserInterfaceIdiom idiom)
    {
        return provider.UserInterfaceIdiom() == idiom;
    }
    [[nodiscard]] static bool IsPhone(const IDeviceInfoProvider& provider)
    {
        return IsUserInterfaceIdiom(provider, DeviceInfo::UserInterfaceIdiom::Phone);
    }
    [[nodiscard]] static bool IsTablet(const IDeviceInfoProvider& provider)
    {
        return IsUserInterfaceIdiom(provider, DeviceInfo::UserInterfaceIdiom::Tablet);
    }
    [[nodiscard]] static bool IsTV(const IDeviceInfoProvider& provider)
    {
        return IsUserInterfaceIdiom(provider, DeviceInfo::UserInterfaceIdiom::TV);
    }
};

} // namespace Lumivast::Common::Types::DeviceInfo
