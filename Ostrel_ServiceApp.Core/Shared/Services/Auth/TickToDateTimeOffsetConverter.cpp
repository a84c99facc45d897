/*
 * Turns a relative token lifetime into an absolute expiry time. The one-argument ReadJson takes
 * the current time and passes it to the other overload, which validates the value and adds it, so
 * that overload depends on its arguments alone.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Auth/TickToDateTimeOffsetConverter.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Ostrel_ServiceApp::Core::Shared::Services::Auth {

using Lumivast::Common::System::DateTimeOffset;

DateTimeOffset TickToDateTimeOffsetConverter::ReadJson(const QJsonValue& value)
{
    return ReadJson(value, DateTimeOffset::Now());
}

DateTimeOffset TickToDateTimeOffsetConverter::ReadJson(const QJsonValue& value, const DateTimeOffset& now)
{
    // A number in a JSON string, such as "3600", is refused as well. The number 3600 gives now
    // plus one hour, 3600.5 fails the floor comparison, and -60 passes and gives a time one minute
    // ago.
    if (value.isDouble()) {
        const double seconds = value.toDouble();
        // Checked before any cast: a NaN or a value out of range has no integer form.
        if (std::isfinite(seconds) && seconds == std::floor(seconds)
            && seconds >= double(std::numeric_limits<std::int32_t>::min())
            && seconds <= double(std::numeric_limits<std::int32_t>::max()))
            return now.AddSeconds(double(std::int32_t(seconds)));
    }
    throw Lumivast::Common::System::FormatException(
        QStringLiteral("The token expiry \"expires_in\" is no 32-bit whole number of seconds."));
}

void TickToDateTimeOffsetConverter::WriteJson()
{
    throw Lumivast::Common::System::NotImplementedException();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Auth
