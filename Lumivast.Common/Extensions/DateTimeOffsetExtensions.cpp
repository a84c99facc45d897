#include "Lumivast.Common/Extensions/DateTimeOffsetExtensions.h"

namespace Lumivast::Common::Extensions {

int DateTimeOffsetExtensions::ToIso8601Weeknumber(const System::DateTime& date)
{
    // The week belongs to the year of its Thursday.
    const System::DateTime thursday = date.Date().AddDays(3 - DayOffset(date.DayOfWeek()));
    return (thursday.DayOfYear() - 1) / 7 + 1;
}

int DateTimeOffsetExtensions::ToIso8601Weeknumber(const System::DateTimeOffset& date)
{
    return ToIso8601Weeknumber(date.DateTime());
}

} // namespace Lumivast::Common::Extensions
