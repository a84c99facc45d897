/*
 * Composes a one-line identifier from the getters that platform-specific subclasses implement.
 */
#include "Lumivast.Common/Types/DeviceInfo/BaseDeviceInfoProvider.h"

namespace Lumivast::Common::Types::DeviceInfo {

QString BaseDeviceInfoProvider::FullIdentifier(const QString& buildEnvironment) const
{
    const QVersionNumber version = Version();
    const QString threeParts = QStringLiteral("%1.%2.%3")
                                   .arg(version.segmentAt(0))
                                   .arg(version.segmentAt(1))
                                   .arg(version.segmentAt(2));
    // The multi-string arg() fills all four places in one pass, so a "%2" inside a value stays
    // literal text.
    return QStringLiteral("Version %1 (%2 %3) %4")
        .arg(threeParts, PlatformName(), PlatformVersion(), buildEnvironment);
}

} // namespace Lumivast::Common::Types::DeviceInfo
