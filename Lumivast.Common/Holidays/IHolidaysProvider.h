#pragma once

#include "Lumivast.Common/Holidays/DateHolidayInfo.h"
#include "Lumivast.Common/System/DateTime.h"

namespace Lumivast::Common::Holidays {

//! Decides whether a date is a weekend day, a public holiday or a business day. Dates are
//! compared by their calendar date only.
class IHolidaysProvider
{
public:
    virtual ~IHolidaysProvider() = default;

    [[nodiscard]] virtual bool SaturdayIsWeekend() const = 0;
    virtual void SetSaturdayIsWeekend(bool saturdayIsWeekend) = 0;
    [[nodiscard]] virtual bool IsBusinessDay(const System::DateTime& date) const = 0;
    [[nodiscard]] virtual bool IsNonBusinessDay(const System::DateTime& date) const = 0;
    [[nodiscard]] virtual bool IsHoliday(const System::DateTime& date) const = 0;
    [[nodiscard]] virtual bool IsFixedHoliday(const System::DateTime& date) const = 0;
    [[nodiscard]] virtual bool IsEasterRelativeHoliday(const System::DateTime& date) const = 0;
    [[nodiscard]] virtual bool IsWeekend(const System::DateTime& date) const = 0;
    //! Easter Sunday (Gregorian) of `year`, at midnight.
    [[nodiscard]] virtual System::DateTime GetEasterDate(int year) const = 0;
    [[nodiscard]] virtual DateHolidayInfo GetHolidayInfo(const System::DateTime& date) const = 0;

protected:
    IHolidaysProvider() = default;
    IHolidaysProvider(const IHolidaysProvider&) = default;
    IHolidaysProvider& operator=(const IHolidaysProvider&) = default;
};

} // namespace Lumivast::Common::Holidays
