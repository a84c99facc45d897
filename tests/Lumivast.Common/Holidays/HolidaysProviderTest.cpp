/*
 * Checks the Easter calculation and the holiday and weekend rules built on it. Easter is compared
 * with a second, independent calculation over a long range of years, and the German calendar with
 * a table of known dates. The remaining tests vary the provider's settings: Saturday as a business
 * day, holiday lists that are absent, and lists whose entries compete for the same date. Each test
 * creates its own provider, so changed settings do not carry over.
 */
#include "Lumivast.Common/Holidays/GermanNationwideHolidaysProvider.h"
#include "Lumivast.Common/Holidays/HolidaysProvider.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumivast::Common;
using Holidays::EasterRelativeDate;
using Holidays::GermanNationwideHolidaysProvider;
using Holidays::HolidaysProvider;
using Holidays::NamedDate;
using System::DateTime;

// Easter Sunday by the anonymous Gregorian algorithm (a different derivation from the one under
// test), month * 100 + day.
int ReferenceEaster(int year)
{
    // Worked for 2024: a = 10, b = 20, c = 24, d = 5, e = 0, f = 1, g = 6, h = 214 % 30 = 4, i =
    // 6, k = 0, l = 40 % 7 = 5 and m = 0. The sum 4 + 5 + 114 = 123 gives month 123 / 31 = 3 and
    // day 123 % 31 + 1 = 31, so 31 March.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    // The 32 keeps the dividend from going below zero, since h is at most 29 and k at most 3; in
    // C++ the remainder of a negative number would be negative too.
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // The smallest possible sum, 114, gives month 3 and day 22, the earliest Easter date there is.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = ((h + l - 7 * m + 114) % 31) + 1;
    return month * 100 + day;
}

TEST(HolidaysProviderTest, EasterIsTheGregorianEasterSundayOfEveryYear)
{
    const HolidaysProvider provider;
    EXPECT_EQ(provider.GetEasterDate(2024), DateTime(2024, 3, 31));
    EXPECT_EQ(provider.GetEasterDate(2025), DateTime(2025, 4, 20));
    // 25 April is the latest date Easter can fall on.
    EXPECT_EQ(provider.GetEasterDate(2038), DateTime(2038, 4, 25));
    // The two corrections of the rule: 1981 and 1954.
    EXPECT_EQ(provider.GetEasterDate(1981), DateTime(1981, 4, 19));
    // Gauss's rule without its corrections gives 25 April for 1954 and 26 April for 1981, each a
    // week late.
    EXPECT_EQ(provider.GetEasterDate(1954), DateTime(1954, 4, 18));
    // 1583 is the first full year of the Gregorian calendar. The assertions inside stop at the
    // first wrong year instead of reporting thousands of them.
    for (int year = 1583; year <= 9999; ++year) {
        const DateTime easter = provider.GetEasterDate(year);
        ASSERT_EQ(easter.Month() * 100 + easter.Day(), ReferenceEaster(year)) << year;
        // Day 0 is Sunday.
        ASSERT_EQ(easter.DayOfWeek(), 0) << year;
        ASSERT_EQ(easter.TimeOfDay(), System::TimeSpan::Zero);
    }
}

TEST(HolidaysProviderTest, GermanNationwideHolidays)
{
    struct Case
    {
        DateTime date;
        const char* holiday; // null: none
        bool weekend;
    };
    // The movable dates of 2024 follow from Easter on 31 March: two days before it is 29 March, 39
    // days after it is 9 May and 50 days after it is 20 May. Names are compared as exact text, so
    // rewording one in the provider fails here. The 1999 row has a clock time, which must not
    // affect the match.
    const Case cases[] = {
        {DateTime(2024, 1, 1), "News Year's Day", false},
        {DateTime(2024, 3, 29), "Good Day", false},
        {DateTime(2024, 3, 31), "Easter Sunday", true},
        {DateTime(2024, 4, 1), "Easter Monday", false},
        {DateTime(2024, 5, 1), "Labor Day", false},
        {DateTime(2024, 5, 9), "Ascension Day", false},
        {DateTime(2024, 5, 20), "Whit Monday", false},
        {DateTime(2024, 10, 3), "Day of German Unity", false},
        {DateTime(2024, 12, 25), "1. Day of Christmas", false},
        {DateTime(1999, 12, 26, 18, 30), "2. Day of Christmas", true}, // a Sunday, in the evening
        {DateTime(2024, 12, 26), "2. Day of Christmas", false},
        {DateTime(2021, 5, 1), "Labor Day", true}, // a Saturday
        {DateTime(2025, 4, 21), "Easter Monday", false},
        {DateTime(2024, 5, 11), nullptr, true},  // Saturday
        {DateTime(2024, 5, 12), nullptr, true},  // Sunday
        {DateTime(2024, 5, 14), nullptr, false}, // Tuesday
        {DateTime(2025, 4, 1), nullptr, false},  // Easter Monday of 2024, not of 2025
    };
    const GermanNationwideHolidaysProvider provider;
    EXPECT_TRUE(provider.SaturdayIsWeekend());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.ToString().toStdString());
        const auto info = provider.GetHolidayInfo(c.date);
        EXPECT_EQ(info.Date, c.date);
        EXPECT_EQ(info.IsHoliday, c.holiday != nullptr);
        EXPECT_EQ(info.HolidayName, c.holiday ? QString::fromUtf8(c.holiday) : QString());
        EXPECT_EQ(info.IsWeekendDay, c.weekend);
        EXPECT_EQ(provider.IsHoliday(c.date), c.holiday != nullptr);
        EXPECT_EQ(provider.IsWeekend(c.date), c.weekend);
        // The holiday pointer serves as a truth value: a day is free if it has a name or falls on
        // a weekend, and the business day check must be the exact opposite.
        EXPECT_EQ(provider.IsNonBusinessDay(c.date), c.weekend || c.holiday);
        EXPECT_EQ(provider.IsBusinessDay(c.date), !(c.weekend || c.holiday));
    }
}

TEST(HolidaysProviderTest, SaturdayCanBeABusinessDay)
{
    GermanNationwideHolidaysProvider provider;
    const DateTime saturday(2024, 5, 11);
    EXPECT_TRUE(provider.IsNonBusinessDay(saturday));
    provider.SetSaturdayIsWeekend(false);
    EXPECT_TRUE(provider.IsBusinessDay(saturday));
    EXPECT_FALSE(provider.GetHolidayInfo(saturday).IsWeekendDay);
    // The setting concerns Saturday alone; this is a Sunday and stays free.
    EXPECT_TRUE(provider.IsNonBusinessDay(DateTime(2024, 5, 12)));
    EXPECT_TRUE(provider.IsNonBusinessDay(DateTime(2021, 5, 1))); // a Saturday holiday
}

TEST(HolidaysProviderTest, AbsentListsGiveNoHolidays)
{
    // Freshly created, the provider has no lists at all, which differs from having empty ones.
    // Lookups must cope with that and simply find nothing.
    const HolidaysProvider provider;
    EXPECT_FALSE(provider.FixedHolidays().has_value());
    EXPECT_FALSE(provider.EasterRelativeHolidays().has_value());
    for (const DateTime& date : {DateTime(2024, 12, 25), DateTime(2024, 4, 1)}) {
        EXPECT_FALSE(provider.IsHoliday(date));
        EXPECT_FALSE(provider.IsFixedHoliday(date));
        EXPECT_FALSE(provider.IsEasterRelativeHoliday(date));
        EXPECT_TRUE(provider.IsBusinessDay(date));
        EXPECT_TRUE(provider.GetHolidayInfo(date).HolidayName.isNull());
    }
    // A Saturday: the weekend rule works without any holiday list.
    EXPECT_TRUE(provider.IsNonBusinessDay(DateTime(2024, 12, 28)));
}

TEST(HolidaysProviderTest, TheFirstMatchWinsAndFixedHolidaysComeFirst)
{
    HolidaysProvider provider;
    // The years of the two entries differ from the year asked for below, which shows that a fixed
    // holiday is matched by month and day only. Both fall on Easter Sunday 2024, so four entries
    // compete for that date.
    provider.SetFixedHolidays(std::vector<NamedDate>{{QStringLiteral("First"), DateTime(2000, 3, 31)},
                                                     {QStringLiteral("Second"), DateTime(1990, 3, 31)}});
    provider.SetEasterRelativeHolidays(
        std::vector<EasterRelativeDate>{{QStringLiteral("Sunday"), 0}, {QStringLiteral("Also"), 0},
                                        {QStringLiteral("Before"), -100}});
    EXPECT_EQ(provider.GetHolidayInfo(DateTime(2024, 3, 31)).HolidayName, QStringLiteral("First"));
    EXPECT_TRUE(provider.IsEasterRelativeHoliday(DateTime(2024, 3, 31)));
    // Easter 2025 misses the fixed entries, so the first of the two entries with offset 0 supplies
    // the name.
    EXPECT_EQ(provider.GetHolidayInfo(DateTime(2025, 4, 20)).HolidayName, QStringLiteral("Sunday"));
    // 100 days before Easter 2024 lies in 2023; the month and day count, in the date's year.
    EXPECT_FALSE(provider.IsEasterRelativeHoliday(DateTime(2023, 12, 22)));
    // A date is checked against the Easter of its own year. For 2023 that is 9 April, and 100 days
    // earlier is 30 December, so 22 December 2023 does not match; for 2024 the result is 22
    // December, which does.
    EXPECT_TRUE(provider.IsEasterRelativeHoliday(DateTime(2024, 12, 22)));
}

} // namespace
