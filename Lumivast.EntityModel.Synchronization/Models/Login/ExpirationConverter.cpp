/*
 * Converts a token lifetime in seconds to an absolute expiry and refuses to write one back.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Login/ExpirationConverter.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <cmath>
#include <limits>

namespace Lumivast::EntityModel::Synchronization::Models::Login {

Common::System::DateTimeOffset ExpirationConverter::ReadJson(const QJsonValue& value)
{
    // Far beyond any token's life, and inside the range a time can hold.
    constexpr double MaxSeconds = 100.0 * 366 * 24 * 3600;
    if (value.isDouble()) {
        const double seconds = value.toDouble();
        // 3600 gives now plus one hour and -60 a time one minute ago, while 1.5 is refused. The
        // bound, 3,162,240,000 seconds, is checked before the addition.
        if (std::isfinite(seconds) && seconds == std::floor(seconds) && std::fabs(seconds) <= MaxSeconds)
            return Common::System::DateTimeOffset::Now().AddSeconds(seconds);
    }
    // Also reached by a number sent as text, such as "3600", and by null.
    throw Common::System::FormatException(QStringLiteral("The token expiry is no whole number of seconds."));
}

void ExpirationConverter::WriteJson()
{
    throw Common::System::NotSupportedException();
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Login
