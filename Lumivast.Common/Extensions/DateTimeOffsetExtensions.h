#pragma once

#include "Lumivast.Common/System/DateTime.h"

namespace Lumivast::Common::Extensions {

//! Monday-based week arithmetic.
class DateTimeOffsetExtensions
{
public:
    DateTimeOffsetExtensions() = delete;

    //! Days since Monday (Monday 0 ... Sunday 6) of a day numbered Sunday 0 ... Saturday 6.
    [[nodiscard]] static constexpr int DayOffset(int weekDay) noexcept { return (weekDay + 6) % 7; }
    //! The ISO 8601 week number (1..53) of the calendar date of `date`; its time of day plays no
    //! part.
    [[nodiscard]] static int ToIso8601Weeknumber(const System::DateTime& date);
};

} // namespace Lumivast::Common::Extensions
