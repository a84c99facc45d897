/*
 * Forwards each request for the current time to the system clock, caching nothing.
 */
#include "Lumivast.Common/Date/Implementations/LocalDateReferenceSource.h"

namespace Lumivast::Common::Date::Implementations {

System::DateTimeOffset LocalDateReferenceSource::Now() const
{
    return System::DateTimeOffset::Now();
}

} // namespace Lumivast::Common::Date::Implementations
