#pragma once

#include "Lumivast.Common/System/DateTime.h"

#include <QString>

namespace Lumivast::Common::Holidays {

//! What the calendar says about one date. A holiday on a weekend day has both flags.
struct DateHolidayInfo
{
    DateHolidayInfo() = default;
    //! The date, no weekend day, no holiday.
    explicit DateHolidayInfo(System::DateTime date)
        : Date(date)
    {
    }

    System::DateTime Date;
    bool IsWeekendDay = false;
    bool IsHoliday = false;
    //! Null when the date is no holiday.
    QString HolidayName;
};

} // namespace Lumivast::Common::Holidays
