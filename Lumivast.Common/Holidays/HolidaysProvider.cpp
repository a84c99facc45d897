/*
 * Answers calendar questions by combining a weekday test with two list lookups. The yes/no queries
 * and GetHolidayInfo share the same two finders, which return pointers into the provider's own
 * lists, so replacing a list invalidates them. Easter is computed afresh for each relative lookup.
 */
#include "Lumivast.Common/Holidays/HolidaysProvider.h"

namespace Lumivast::Common::Holidays {

using System::DateTime;

namespace {

constexpr int Sunday = 0;
constexpr int Saturday = 6;

// The remainder of a truncating division, made non-negative.
constexpr int Mod(int value, int modulus) noexcept
{
    // C++ keeps the sign of the dividend, so -116 % 30 is -26 and becomes 4 here.
    const int remainder = value % modulus;
    return remainder < 0 ? remainder + modulus : remainder;
}

bool SameMonthAndDay(const DateTime& a, const DateTime& b) noexcept
{
    return a.Month() == b.Month() && a.Day() == b.Day();
}

} // namespace

bool HolidaysProvider::IsBusinessDay(const DateTime& date) const
{
    return !IsNonBusinessDay(date);
}

bool HolidaysProvider::IsNonBusinessDay(const DateTime& date) const
{
    return IsWeekend(date) || IsHoliday(date);
}

bool HolidaysProvider::IsHoliday(const DateTime& date) const
{
    return IsFixedHoliday(date) || IsEasterRelativeHoliday(date);
}

bool HolidaysProvider::IsFixedHoliday(const DateTime& date) const
{
    return FindFixedHoliday(date) != nullptr;
}

bool HolidaysProvider::IsEasterRelativeHoliday(const DateTime& date) const
{
    return FindEasterRelativeHoliday(date) != nullptr;
}

bool HolidaysProvider::IsWeekend(const DateTime& date) const
{
    const int dayOfWeek = date.DayOfWeek();
    return dayOfWeek == Sunday || (dayOfWeek == Saturday && _saturdayIsWeekend);
}

DateTime HolidaysProvider::GetEasterDate(int year) const
{
    // For 2024: g = 11, d = 2, s = 3, l = 1, p = Mod(-116, 30) = 4, x = Mod(-2, 7) = 5 and e = 10,
    // which gives 31 March.
    const int g = (year - 19 * (year / 19)) + 1;
    const int d = Mod(year + year / 4 - year / 100 + year / 400, 7);
    const int s = (year - 1600) / 100 - (year - 1600) / 400;
    const int l = (((year - 1400) / 100) * 8) / 25;
    int p = Mod(3 - 11 * g + s - l, 30);
    if (p == 29 || (p == 28 && g > 11))
        --p;
    const int x = Mod(4 - p - d, 7);
    const int e = p + x + 1;
    // e counts days from 21 March, so 10 is 31 March and 11 is 1 April.
    return e < 11 ? DateTime(year, 3, e + 21) : DateTime(year, 4, e - 10);
}

DateHolidayInfo HolidaysProvider::GetHolidayInfo(const DateTime& date) const
{
    DateHolidayInfo info(date);
    info.IsWeekendDay = IsWeekend(date);
    // The fixed list wins when both match: with the German calendar, 1 May 2008 is named "Labor
    // Day" although it was also Ascension Day.
    if (const NamedDate* fixed = FindFixedHoliday(date)) {
        info.IsHoliday = true;
        info.HolidayName = fixed->Name;
    } else if (const EasterRelativeDate* relative = FindEasterRelativeHoliday(date)) {
        info.IsHoliday = true;
        info.HolidayName = relative->Name;
    }
    return info;
}

const NamedDate* HolidaysProvider::FindFixedHoliday(const DateTime& date) const
{
    if (!_fixedHolidays)
        return nullptr;
    for (const NamedDate& holiday : *_fixedHolidays) {
        if (SameMonthAndDay(holiday.Date, date))
            return &holiday;
    }
    return nullptr;
}

const EasterRelativeDate* HolidaysProvider::FindEasterRelativeHoliday(const DateTime& date) const
{
    if (!_easterRelativeHolidays)
        return nullptr;
    // Offsets are applied to the Easter of the date's own year; in 2024 an offset of -2 matches 29
    // March.
    const DateTime easter = GetEasterDate(date.Year());
    for (const EasterRelativeDate& holiday : *_easterRelativeHolidays) {
        if (SameMonthAndDay(easter.AddDays(holiday.DaysToEaster), date))
            return &holiday;
    }
    return nullptr;
}

} // namespace Lumivast::Common::Holidays
