#pragma once

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/DateTimeOffset.h"

namespace Lumivast::Common::Extensions {

//! Monday-based week arithmetic.
class DateTimeOffsetExtensions
{
public:
    DateTimeOffsetExtensions() = delete;

    //! Days since Monday (Monday 0 ... Sunday 6) of a day numbered Sunday 0 ... Saturday 6.
    [[nodiscard]] static constexpr int DayOffset(int weekDay) noexcept { return (weekDay + 6) % 7; }
    //! The ISO 8601 week number (1..53) of the calendar date `date` shows; its clock time and
    //! offset play no part.
    [[nodiscard]] static int ToIso8601Weeknumber(const System::DateTimeOffset& date);
    //! The same for the calendar date of a DateTime.
    [[nodiscard]] static int ToIso8601Weeknumber(const System::DateTime& date);
};

} // namespace Lumivast::Common::Extensions
