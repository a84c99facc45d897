/*
 * Checks a calendar date and time stored as ticks together with a kind: UTC, local or unspecified.
 * The tests start with the tick arithmetic of the calendar, then cover month and year steps,
 * formatting, zone conversion, the bridges to Qt and std::chrono, Unix time and ISO text. Values
 * are compared by their ticks, with the kind checked separately where it matters. A test that
 * depends on local time creates a ScopedTimeZone before it converts, formats or parses anything.
 */
#include "Lumivast.Common/System/DateTime.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "DateTimeTestZone.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

using Lumivast::Common::System::ArgumentOutOfRangeException;
using Lumivast::Common::System::DateTime;
using Lumivast::Common::System::DateTimeKind;
using Lumivast::Common::System::FormatException;
using Lumivast::Common::System::TimeSpan;
using Lumivast::Testing::ScopedTimeZone;

namespace {

constexpr std::int64_t TicksPerDay = TimeSpan::TicksPerDay;

// Sets the kind explicitly; a DateTime built from its parts without one is unspecified.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Utc);
}

DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Local);
}

// Walks every day of the calendar, counting the civil date by hand, and checks both directions
// of the tick conversion and the weekday on each: leap years, century rules and both ends.
TEST(DateTimeCalendarTest, EveryDayFromYearOneToYear9999RoundTrips)
{
    int year = 1;
    int month = 1;
    int day = 1;
    int dayOfYear = 1;
    int weekday = 1; // 0001-01-01 was a Monday
    // Whole days since 0001-01-01, so that date itself is day 0 and starts at tick 0.
    std::int64_t days = 0;
    while (true) {
        // Midnight checks the way from date to ticks: the day number times the ticks of one day,
        // with nothing left over.
        const DateTime fromParts(year, month, day);
        ASSERT_EQ(fromParts.Ticks(), days * TicksPerDay) << year << '-' << month << '-' << day;
        // The last tick of the day checks the way back. A conversion that rounded up would already
        // report the next date here.
        const DateTime fromTicks(days * TicksPerDay + TicksPerDay - 1);
        // The ASSERT forms stop at the first wrong day. With EXPECT, one mistake in the calendar
        // rules could be reported for millions of days.
        ASSERT_EQ(fromTicks.Year(), year);
        ASSERT_EQ(fromTicks.Month(), month);
        ASSERT_EQ(fromTicks.Day(), day);
        ASSERT_EQ(fromTicks.DayOfYear(), dayOfYear);
        ASSERT_EQ(fromTicks.DayOfWeek(), weekday);
        // Leaves before the counters move on, so the last day has been checked and `days` still
        // holds its number.
        if (year == 9999 && month == 12 && day == 31)
            break;
        ++days;
        ++dayOfYear;
        // Sunday is 0, so Saturday, 6, is followed by 0 again.
        weekday = (weekday + 1) % 7;
        // The month length comes from the class itself. A wrong length would put this hand count
        // out of step with the tick checks above.
        if (++day > DateTime::DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
                dayOfYear = 1;
            }
        }
    }
    // The last day number plus one is the number of days in the calendar. The highest tick is one
    // less than all their ticks, because counting starts at 0.
    EXPECT_EQ((days + 1) * TicksPerDay - 1, DateTime::MaxTicks);
}

TEST(DateTimeCalendarTest, KnownDatesAndLeapYears)
{
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A millisecond is 10,000 ticks, so 9999 more after .999 reach the last tick before year
    // 10000.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999), DateTime::MaxValue);
    EXPECT_EQ(DateTime(1970, 1, 1).DayOfWeek(), 4);  // Thursday
    EXPECT_EQ(DateTime(2024, 1, 1).DayOfWeek(), 1);  // Monday
    EXPECT_EQ(DateTime(9999, 12, 31).DayOfWeek(), 5); // Friday
    EXPECT_EQ(DateTime(2000, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(2023, 12, 31).DayOfYear(), 365);

    struct Leap { int year; bool leap; };
    // Covers each branch of the rule: 2023 is not divisible by 4, 2024 is, 1900 is a century and
    // so not a leap year, and 2000 is divisible by 400 and so is one again.
    for (const auto& c : {Leap{1, false}, Leap{4, true}, Leap{100, false}, Leap{400, true},
                          Leap{1900, false}, Leap{2000, true}, Leap{2023, false}, Leap{2024, true},
                          Leap{2100, false}, Leap{9996, true}, Leap{9999, false}}) {
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    // Year 0 and month 13 must be refused rather than answered with a computed value.
    EXPECT_THROW((void)DateTime::IsLeapYear(0), ArgumentOutOfRangeException);
    EXPECT_THROW((void)DateTime::DaysInMonth(2024, 13), ArgumentOutOfRangeException);
}

TEST(DateTimeCalendarTest, PartsAndTicksOutsideTheCalendarAreRefused)
{
    struct Parts { const char* name; int y, mo, d, h, mi, s, ms; };
    // Each entry breaks a single part and leaves the others valid, so a failure points at the
    // missing check. The day limit depends on the month and the year: the 29th is refused for
    // February 1900 and the 30th for February 2024.
    for (const auto& c : {Parts{"year 0", 0, 1, 1, 0, 0, 0, 0}, Parts{"year 10000", 10000, 1, 1, 0, 0, 0, 0},
                          Parts{"month 0", 2024, 0, 1, 0, 0, 0, 0}, Parts{"month 13", 2024, 13, 1, 0, 0, 0, 0},
                          Parts{"day 0", 2024, 1, 0, 0, 0, 0, 0}, Parts{"1900-02-29", 1900, 2, 29, 0, 0, 0, 0},
                          Parts{"2024-02-30", 2024, 2, 30, 0, 0, 0, 0}, Parts{"2023-04-31", 2023, 4, 31, 0, 0, 0, 0},
                          Parts{"hour 24", 2024, 1, 1, 24, 0, 0, 0}, Parts{"minute 60", 2024, 1, 1, 0, 60, 0, 0},
                          Parts{"second 60", 2024, 1, 1, 0, 0, 60, 0}, Parts{"ms 1000", 2024, 1, 1, 0, 0, 0, 1000},
                          Parts{"negative hour", 2024, 1, 1, -1, 0, 0, 0}}) {
        EXPECT_THROW(DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), ArgumentOutOfRangeException) << c.name;
    }
    // Valid ticks run from 0 to MaxTicks, both included, so the values just outside are -1 and
    // MaxTicks + 1.
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeException);
    EXPECT_NO_THROW(DateTime(DateTime::MaxTicks));
}

struct AddMonthsCase
{
    const char* name;
    DateTime start;
    int months;
    DateTime expected;
};

class DateTimeAddMonthsTest : public ::testing::TestWithParam<AddMonthsCase>
{
};

TEST_P(DateTimeAddMonthsTest, MovesByCalendarMonthsAndClampsTheDay)
{
    const auto& c = GetParam();
    // The kind is compared as well, because a step by months must not turn a UTC or local value
    // into an unspecified one.
    const DateTime result = c.start.AddMonths(c.months);
    EXPECT_EQ(result, c.expected) << result.ToIsoString().toStdString();
    EXPECT_EQ(result.Kind(), c.start.Kind());
}

// The day changes only where the target month is too short: 31 January becomes 29 or 28 February,
// while the 15th stays the 15th. From January of year 1 to December of 9999 there are 9999 * 12 -
// 1 = 119,987 steps, the longest valid move. The last case shows that the 12,345 ticks below the
// second survive the move.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeAddMonthsTest,
    ::testing::Values(
        AddMonthsCase{"Jan31ToLeapFeb", DateTime(2024, 1, 31, 10, 20, 30), 1, DateTime(2024, 2, 29, 10, 20, 30)},
        AddMonthsCase{"Jan31ToCommonFeb", DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        AddMonthsCase{"Mar31Back", DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        AddMonthsCase{"May31ToJun", DateTime(2024, 5, 31), 1, DateTime(2024, 6, 30)},
        AddMonthsCase{"DecToJan", DateTime(2024, 12, 15), 1, DateTime(2025, 1, 15)},
        AddMonthsCase{"JanToDec", DateTime(2024, 1, 15), -1, DateTime(2023, 12, 15)},
        AddMonthsCase{"TwelveMonths", DateTime(2024, 2, 29), 12, DateTime(2025, 2, 28)},
        AddMonthsCase{"Zero", Utc(2024, 2, 29, 23, 59, 59, 999), 0, Utc(2024, 2, 29, 23, 59, 59, 999)},
        AddMonthsCase{"FirstToLastMonth", Local(1, 1, 31), 9999 * 12 - 1, Local(9999, 12, 31)},
        AddMonthsCase{"LastToFirstMonth", DateTime(9999, 12, 1), -(9999 * 12 - 1), DateTime(1, 1, 1)},
        AddMonthsCase{"KeepsSubMilliseconds", DateTime(2024, 1, 31).AddTicks(12345), 1,
                      DateTime(2024, 2, 29).AddTicks(12345)}),
    [](const auto& info) { return std::string(info.param.name); });

// 29 February stays where the target year is a leap year too, as with 4 years on or 24 back, and
// becomes the 28th otherwise.
TEST(DateTimeArithmeticTest, AddYearsClampsTheLeapDay)
{
    EXPECT_EQ(DateTime(2024, 2, 29, 12, 0, 0).AddYears(1), DateTime(2025, 2, 28, 12, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(-24), DateTime(2000, 2, 29));
    EXPECT_EQ(Utc(2024, 6, 1).AddYears(-1).Kind(), DateTimeKind::Utc);
}

TEST(DateTimeArithmeticTest, ResultsOutsideTheRangeAndNaNAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A start in the middle of the range, so the oversized arguments below are refused for their
    // own size and not because the start is near an end.
    const DateTime mid(2024, 6, 1);
    // Each call is wrapped so that it runs inside EXPECT_THROW; called while the table is built,
    // it would throw too early.
    struct Refused { const char* name; std::function<DateTime()> call; };
    // Combines both ends of the range with the smallest step across them, and both extremes of
    // TimeSpan with adding and subtracting. NaN, infinity and 1e300 have no tick count at all, so
    // they must be caught before the conversion to an integer. The 3,000,000 days are a valid
    // number, but from 2024 fewer than that remain until the end of 9999.
    for (const auto& c : {
             Refused{"month before year 1", [] { return DateTime(1, 1, 1).AddMonths(-1); }},
             Refused{"month after 9999", [] { return DateTime(9999, 12, 1).AddMonths(1); }},
             Refused{"months beyond limit", [&] { return mid.AddMonths(120001); }},
             Refused{"months below limit", [&] { return mid.AddMonths(std::numeric_limits<int>::min()); }},
             Refused{"year after 9999", [] { return DateTime(9999, 1, 1).AddYears(1); }},
             Refused{"years beyond limit", [&] { return mid.AddYears(10001); }},
             Refused{"tick past max", [] { return DateTime::MaxValue.AddTicks(1); }},
             Refused{"tick before min", [] { return DateTime::MinValue.AddTicks(-1); }},
             Refused{"add TimeSpan.MinValue", [] { return DateTime::MaxValue.Add(TimeSpan::MinValue); }},
             Refused{"add TimeSpan.MaxValue", [] { return DateTime::MinValue.Add(TimeSpan::MaxValue); }},
             Refused{"subtract TimeSpan.MinValue", [] { return DateTime::MaxValue.Subtract(TimeSpan::MinValue); }},
             Refused{"subtract TimeSpan.MaxValue", [] { return DateTime::MinValue - TimeSpan::MaxValue; }},
             Refused{"NaN days", [&] { return mid.AddDays(nan); }},
             Refused{"NaN milliseconds", [&] { return mid.AddMilliseconds(nan); }},
             Refused{"infinite hours", [&] { return mid.AddHours(inf); }},
             Refused{"huge negative seconds", [&] { return mid.AddSeconds(-1e300); }},
             Refused{"one second before min", [] { return DateTime::MinValue.AddSeconds(-1); }},
             Refused{"days past max", [&] { return mid.AddDays(3'000'000); }},
         }) {
        EXPECT_THROW((void)c.call(), ArgumentOutOfRangeException) << c.name;
    }
}

TEST(DateTimeArithmeticTest, FractionalUnitsAreRoundedToTicks)
{
    const DateTime start(2024, 1, 1);
    EXPECT_EQ(start.AddDays(1.5), DateTime(2024, 1, 2, 12, 0, 0));
    // A quarter of an hour back from midnight crosses into the previous year.
    EXPECT_EQ(start.AddHours(-0.25), DateTime(2023, 12, 31, 23, 45, 0));
    // One ten-millionth of a second is exactly one tick, the smallest step there is.
    EXPECT_EQ(start.AddSeconds(0.0000001).Ticks() - start.Ticks(), 1);
    // 0.00016 ms is 1.6 ticks and becomes 2, so the value is rounded to the nearest tick and not
    // cut off.
    EXPECT_EQ(start.AddMilliseconds(0.00016).Ticks() - start.Ticks(), 2);
    // A negative zero must count as no change; at the upper end any move forward would throw.
    EXPECT_EQ(DateTime::MaxValue.AddDays(-0.0), DateTime::MaxValue);
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 1)), TimeSpan(29, 0, 0, 0));
}

// One format and the text expected for the shared sample value of the fixture.
struct FormatCase
{
    const char* name;
    const char* format;
    const char* expected;
};

class DateTimeFormatTest : public ::testing::TestWithParam<FormatCase>
{
protected:
    // A Tuesday morning with every fraction digit set.
    const DateTime value = DateTime(2024, 3, 5, 7, 8, 9).AddTicks(1'234'567);
};

TEST_P(DateTimeFormatTest, FormatsTheUnspecifiedSample)
{
    EXPECT_EQ(value.ToString(QString::fromUtf8(GetParam().format)), QString::fromUtf8(GetParam().expected));
}

// Two or more characters make a custom pattern. The percent sign turns a single letter into one as
// well: "%d" gives the day, 5, while "d" alone is the short date. Quoted and escaped letters are
// copied as text. K writes nothing here because the sample has no known zone.
INSTANTIATE_TEST_SUITE_P(
    Custom, DateTimeFormatTest,
    ::testing::Values(
        FormatCase{"FileStamp", "yyyy-MM-dd-HH-mm-ss", "2024-03-05-07-08-09"},
        FormatCase{"MapperText", "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff", "2024-03-05T07:08:09.123"},
        FormatCase{"GermanDate", "dd.MM.yyyy", "05.03.2024"},
        FormatCase{"HoursMinutes", "HH:mm", "07:08"},
        FormatCase{"Unpadded", "d/M/y H:m:s", "5/3/24 7:8:9"},
        FormatCase{"Names", "ddd dddd MMM MMMM", "Tue Tuesday Mar March"},
        FormatCase{"LongRunsCapAtTwoDigits", "HHH mmm sss hhh", "07 08 09 07"},
        FormatCase{"TwelveHour", "h:mm tt", "7:08 AM"},
        FormatCase{"SingleDesignator", "h%t", "7A"},
        FormatCase{"AllFractionDigits", "fffffff", "1234567"},
        FormatCase{"TwoFractionDigits", "ss.ff", "09.12"},
        FormatCase{"OptionalFraction", "ss.FFFFFFF", "09.1234567"},
        FormatCase{"OneFractionDigitAlone", "%f", "1"},
        FormatCase{"YearWidths", "yyy|yyyy|yyyyy", "2024|2024|02024"},
        FormatCase{"Era", "gg yyyy", "A.D. 2024"},
        FormatCase{"SingleQuotes", "'Day' d 'of' MMMM", "Day 5 of March"},
        FormatCase{"DoubleQuotes", "\"HH:mm\" HH:mm", "HH:mm 07:08"},
        FormatCase{"EscapeInsideQuotes", "'it\\'s' d", "it's 5"},
        FormatCase{"Backslash", "\\d\\a\\y d", "day 5"},
        FormatCase{"PercentSingle", "%d", "5"},
        FormatCase{"PercentMonth", "%M", "3"},
        FormatCase{"OtherCharactersKept", "[yyyy] #MM# _dd_", "[2024] #03# _05_"},
        FormatCase{"UnspecifiedHasNoK", "HH:mmK", "07:08"}),
    [](const auto& info) { return std::string(info.param.name); });

// A single letter stands for a whole pattern, and an empty format gives the same text as "G". The
// sample is unspecified, so "R" and "u" add their GMT and Z marks without changing the time.
INSTANTIATE_TEST_SUITE_P(
    Standard, DateTimeFormatTest,
    ::testing::Values(FormatCase{"Empty", "", "03/05/2024 07:08:09"},
                      FormatCase{"ShortDate", "d", "03/05/2024"},
                      FormatCase{"LongDate", "D", "Tuesday, 05 March 2024"},
                      FormatCase{"FullShort", "f", "Tuesday, 05 March 2024 07:08"},
                      FormatCase{"FullLong", "F", "Tuesday, 05 March 2024 07:08:09"},
                      FormatCase{"GeneralShort", "g", "03/05/2024 07:08"},
                      FormatCase{"GeneralLong", "G", "03/05/2024 07:08:09"},
                      FormatCase{"MonthDay", "M", "March 05"},
                      FormatCase{"RoundTrip", "o", "2024-03-05T07:08:09.1234567"},
                      FormatCase{"Rfc1123", "R", "Tue, 05 Mar 2024 07:08:09 GMT"},
                      FormatCase{"Sortable", "s", "2024-03-05T07:08:09"},
                      FormatCase{"ShortTime", "t", "07:08"},
                      FormatCase{"LongTime", "T", "07:08:09"},
                      FormatCase{"UniversalSortable", "u", "2024-03-05 07:08:09Z"},
                      FormatCase{"YearMonth", "Y", "2024 March"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTimeFormatDetailsTest, HoursFractionsAndYearsAtTheirEdges)
{
    // The 12-hour clock has no hour 0: midnight and noon both show 12, and just the designator
    // tells them apart.
    EXPECT_EQ(DateTime(2024, 1, 1, 0, 5, 0).ToString(QStringLiteral("hh:mm tt")), QStringLiteral("12:05 AM"));
    EXPECT_EQ(DateTime(2024, 1, 1, 12, 5, 0).ToString(QStringLiteral("hh:mm tt")), QStringLiteral("12:05 PM"));
    EXPECT_EQ(DateTime(2024, 1, 1, 19, 5, 0).ToString(QStringLiteral("h tt")), QStringLiteral("7 PM"));
    // Trailing zeros of F go, and with no digits left the decimal point goes too.
    EXPECT_EQ(DateTime(2024, 1, 1, 0, 0, 9, 120).ToString(QStringLiteral("ss.FFF")), QStringLiteral("09.12"));
    // With a whole second nothing follows the point, so "ss.FFF" leaves no dangling "09."; the
    // lower-case form below keeps its zeros.
    EXPECT_EQ(DateTime(2024, 1, 1, 0, 0, 9).ToString(QStringLiteral("ss.FFF")), QStringLiteral("09"));
    EXPECT_EQ(DateTime(2024, 1, 1, 0, 0, 9).ToString(QStringLiteral("ss.fff")), QStringLiteral("09.000"));
    // Five ticks are 0.0000005 s, which needs a seventh digit. Six digits cut it to zeros, which
    // are then removed; rounding would have left a final 1.
    EXPECT_EQ(DateTime(2024, 1, 1).AddTicks(5).ToString(QStringLiteral("ss.FFFFFF")), QStringLiteral("00"));
    // One or two letters use the year within its century; from three on, the full year is padded
    // to at least that width.
    EXPECT_EQ(DateTime(5, 1, 1).ToString(QStringLiteral("y|yy|yyy|yyyy")), QStringLiteral("5|05|005|0005"));
    EXPECT_EQ(DateTime::MaxValue.ToString(QStringLiteral("o")), QStringLiteral("9999-12-31T23:59:59.9999999"));
    EXPECT_EQ(DateTime::MinValue.ToString(QStringLiteral("D")), QStringLiteral("Monday, 01 January 0001"));
}

TEST(DateTimeFormatDetailsTest, MalformedFormatsAreRefused)
{
    const DateTime value(2024, 3, 5);
    // The limit is seven fraction digits, so eight are refused. The others are quotes left open, a
    // backslash or percent sign with nothing to apply to, and single letters that name no standard
    // format.
    for (const char* format : {"ffffffff", "FFFFFFFF", "'open", "\"open", "HH\\", "%", "%%", "x", "Q", "'a\\"}) {
        EXPECT_THROW((void)value.ToString(QString::fromUtf8(format)), FormatException) << format;
    }
}

// A value, the zone in force while it is formatted, and the expected text.
struct ZoneFormatCase
{
    const char* name;
    const char* zone;
    DateTime value;
    const char* format;
    const char* expected;
};

class DateTimeZoneFormatTest : public ::testing::TestWithParam<ZoneFormatCase>
{
};

TEST_P(DateTimeZoneFormatTest, OffsetsFollowTheKind)
{
    const auto& c = GetParam();
    // The case value was built before this zone took effect, so the expected offset has to be
    // looked up during ToString.
    const ScopedTimeZone zone(c.zone);
    EXPECT_EQ(c.value.ToString(QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
}

// K depends on the kind and gives an offset for local values but Z for UTC ones, while z gives a
// number for both. "r" and "U" convert a local value first, so 12:00 in a Berlin summer becomes
// 10:00. "u" appends Z to the unchanged clock time.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeZoneFormatTest,
    ::testing::Values(
        ZoneFormatCase{"LocalSummerK", "Europe/Berlin", Local(2024, 7, 1, 12), "HH:mmK", "12:00+02:00"},
        ZoneFormatCase{"LocalWinterK", "Europe/Berlin", Local(2024, 1, 1, 12), "%K", "+01:00"},
        ZoneFormatCase{"LocalZ", "Europe/Berlin", Local(2024, 7, 1), "z|zz|zzz", "+2|+02|+02:00"},
        ZoneFormatCase{"UnspecifiedZIsLocal", "Europe/Berlin", DateTime(2024, 7, 1), "zzz", "+02:00"},
        ZoneFormatCase{"UtcK", "Europe/Berlin", Utc(2024, 7, 1, 12), "HH:mmK", "12:00Z"},
        ZoneFormatCase{"UtcZ", "Europe/Berlin", Utc(2024, 7, 1), "z|zz|zzz", "+0|+00|+00:00"},
        ZoneFormatCase{"NegativeOffset", "America/New_York", Local(2024, 1, 1), "z|zzz|K", "-5|-05:00|-05:00"},
        ZoneFormatCase{"HalfHourOffset", "Asia/Kolkata", Local(2024, 1, 1), "zzz", "+05:30"},
        ZoneFormatCase{"RoundTripLocal", "Europe/Berlin", Local(2024, 7, 1, 12), "o",
                       "2024-07-01T12:00:00.0000000+02:00"},
        ZoneFormatCase{"RoundTripUtc", "Europe/Berlin", Utc(2024, 7, 1, 12), "o", "2024-07-01T12:00:00.0000000Z"},
        ZoneFormatCase{"Rfc1123ConvertsLocal", "Europe/Berlin", Local(2024, 7, 1, 12), "r",
                       "Mon, 01 Jul 2024 10:00:00 GMT"},
        ZoneFormatCase{"UniversalFullConverts", "Europe/Berlin", Local(2024, 7, 1, 12), "U",
                       "Monday, 01 July 2024 10:00:00"},
        ZoneFormatCase{"UniversalSortableDoesNot", "Europe/Berlin", Local(2024, 7, 1, 12), "u",
                       "2024-07-01 12:00:00Z"}),
    [](const auto& info) { return std::string(info.param.name); });

// A wall clock reading in `zone` and the UTC time it must resolve to.
struct ConversionCase
{
    const char* name;
    const char* zone;
    DateTime local;
    DateTime utc;
};

class DateTimeLocalToUtcTest : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(DateTimeLocalToUtcTest, ResolvesTheWallClock)
{
    const auto& c = GetParam();
    const ScopedTimeZone zone(c.zone);
    // The zone has to be in place before this call, as `local` holds a wall clock reading and gets
    // its meaning from the zone.
    const DateTime utc = c.local.ToUniversalTime();
    EXPECT_EQ(utc, c.utc) << utc.ToIsoString().toStdString();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
}

// In New York the skipped 02:30 is read at -05:00, the offset before the change, and gives 07:30
// UTC. The repeated 01:30 is also read at -05:00, here the standard time after the change. At the
// ends of the calendar the result is clamped and not refused: 00:10 on the first day minus the
// Berlin offset would fall before year 1, so it becomes tick 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeLocalToUtcTest,
    ::testing::Values(
        ConversionCase{"Winter", "Europe/Berlin", Local(2024, 1, 15, 12), Utc(2024, 1, 15, 11)},
        ConversionCase{"Summer", "Europe/Berlin", Local(2024, 7, 15, 12), Utc(2024, 7, 15, 10)},
        ConversionCase{"UnspecifiedIsLocal", "Europe/Berlin", DateTime(2024, 7, 15, 12), Utc(2024, 7, 15, 10)},
        // 02:30 does not exist on the last Sunday of March; the offset before the change applies.
        ConversionCase{"SkippedHour", "Europe/Berlin", Local(2024, 3, 31, 2, 30), Utc(2024, 3, 31, 1, 30)},
        ConversionCase{"AfterSkippedHour", "Europe/Berlin", Local(2024, 3, 31, 3, 0), Utc(2024, 3, 31, 1, 0)},
        // 02:30 occurs twice on the last Sunday of October; standard time is taken.
        ConversionCase{"RepeatedHour", "Europe/Berlin", Local(2024, 10, 27, 2, 30), Utc(2024, 10, 27, 1, 30)},
        ConversionCase{"BeforeRepeatedHour", "Europe/Berlin", Local(2024, 10, 27, 1, 59), Utc(2024, 10, 26, 23, 59)},
        ConversionCase{"NewYorkSkipped", "America/New_York", Local(2024, 3, 10, 2, 30), Utc(2024, 3, 10, 7, 30)},
        ConversionCase{"NewYorkRepeated", "America/New_York", Local(2024, 11, 3, 1, 30), Utc(2024, 11, 3, 6, 30)},
        ConversionCase{"SouthernSummer", "Australia/Sydney", Local(2024, 1, 1, 11), Utc(2024, 1, 1, 0)},
        // Before standard time the zone kept local mean time (+0:53:28), rounded to minutes.
        ConversionCase{"LocalMeanTime", "Europe/Berlin", Local(1800, 6, 1, 12), Utc(1800, 6, 1, 11, 7)},
        ConversionCase{"ClampedAtMin", "Europe/Berlin", Local(1, 1, 1, 0, 10), DateTime(0, DateTimeKind::Utc)},
        ConversionCase{"ClampedAtMaxWest", "America/New_York", DateTime(DateTime::MaxTicks, DateTimeKind::Local),
                       DateTime(DateTime::MaxTicks, DateTimeKind::Utc)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTimeLocalTimeTest, UtcToLocalAndBackAroundBothChanges)
{
    const ScopedTimeZone zone("Europe/Berlin");
    // Every quarter hour across both change days: UTC -> local -> UTC is the identity, and the
    // offsets are the ones the system zone reports.
    const QTimeZone berlin("Europe/Berlin");
    // Each run starts at noon UTC on the day before a change and covers 24 hours, so the change at
    // 01:00 UTC falls in the middle.
    for (const DateTime day : {Utc(2024, 3, 30, 12), Utc(2024, 10, 26, 12)}) {
        for (int quarter = 0; quarter < 4 * 24; ++quarter) {
            const DateTime utc = day.AddMinutes(15.0 * quarter);
            const DateTime local = utc.ToLocalTime();
            ASSERT_EQ(local.Kind(), DateTimeKind::Local);
            // Qt's own zone data serves as an independent reference; it gives seconds, which are
            // scaled to ticks below.
            const int offset = berlin.offsetFromUtc(utc.ToQDateTime());
            // Subtraction works on the clock readings and ignores the kinds, so local minus UTC is
            // the offset itself.
            ASSERT_EQ((local - utc).Ticks(), offset * TimeSpan::TicksPerSecond) << utc.ToIsoString().toStdString();
            // In October both 00:30 and 01:30 UTC show 02:30 in Berlin. The way back gives 01:30
            // for both, so the identity cannot hold for the first of them and this hour is left
            // out.
            if (local.Hour() != 2 || local.Month() != 10) { // the repeated hour maps to standard time
                ASSERT_EQ(local.ToUniversalTime(), utc) << utc.ToIsoString().toStdString();
            }
        }
    }
    // Unspecified counts as UTC on the way to local time; local and UTC stay as they are.
    EXPECT_EQ(DateTime(2024, 7, 1, 10).ToLocalTime(), Local(2024, 7, 1, 12));
    // A second conversion must not shift the value again.
    EXPECT_EQ(Local(2024, 7, 1, 10).ToLocalTime(), Local(2024, 7, 1, 10));
    EXPECT_EQ(Utc(2024, 7, 1, 10).ToUniversalTime(), Utc(2024, 7, 1, 10));
    // Adding the offset would leave the calendar, so the result stays at the upper end.
    EXPECT_EQ(DateTime::MaxValue.ToLocalTime(), DateTime::MaxValue);
    // 01:00 UTC is the very moment of the change, so the summer offset already applies. Read as
    // local time, 01:00 is still an hour before the clocks jump at 02:00, so the winter offset
    // holds.
    EXPECT_EQ(DateTime::LocalUtcOffset(Utc(2024, 3, 31, 1)), TimeSpan(2, 0, 0));
    EXPECT_EQ(DateTime::LocalUtcOffset(Local(2024, 3, 31, 1)), TimeSpan(1, 0, 0));
}

TEST(DateTimeLocalTimeTest, NowIsTheLocalFormOfUtcNow)
{
    const ScopedTimeZone zone("Asia/Kolkata"); // no daylight-saving time, so the offset is fixed
    // The local reading is taken between two UTC readings. Converted back, it has to lie between
    // them, which would fail if the offset were applied twice or with the wrong sign.
    const DateTime before = DateTime::UtcNow();
    const DateTime now = DateTime::Now();
    const DateTime after = DateTime::UtcNow();
    EXPECT_EQ(before.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_LE(before, now.ToUniversalTime());
    EXPECT_LE(now.ToUniversalTime(), after);
    EXPECT_EQ(DateTime::Today(), now.Date());
    // Today is midnight of the local date, so it has no time of day.
    EXPECT_EQ(DateTime::Today().TimeOfDay(), TimeSpan::Zero);
}

TEST(DateTimeQtTest, ConvertsToAndFromQDateTime)
{
    const ScopedTimeZone zone("Europe/Berlin");
    // Uses whole milliseconds, the finest step QDateTime keeps, so the round trip can be exact.
    const DateTime utc = Utc(2024, 3, 5, 7, 8, 9, 123);
    const QDateTime qUtc = utc.ToQDateTime();
    EXPECT_EQ(qUtc.timeSpec(), Qt::UTC);
    EXPECT_EQ(qUtc, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 123), Qt::UTC));
    EXPECT_EQ(DateTime::FromQDateTime(qUtc), utc);
    EXPECT_EQ(DateTime::FromQDateTime(qUtc).Kind(), DateTimeKind::Utc);

    const DateTime local = Local(2024, 7, 1, 12, 30);
    const QDateTime qLocal = local.ToQDateTime();
    EXPECT_EQ(qLocal.timeSpec(), Qt::LocalTime);
    // Both sides resolve the local reading to an instant on their own, so this also compares Qt's
    // offset for the date with that of the class.
    EXPECT_EQ(qLocal.toMSecsSinceEpoch(), local.ToUnixTimeMilliseconds());
    EXPECT_EQ(DateTime::FromQDateTime(qLocal), local);
    EXPECT_EQ(DateTime::FromQDateTime(qLocal).Kind(), DateTimeKind::Local);

    // Another offset becomes the same instant in local time.
    const QDateTime plusFive(QDate(2024, 7, 1), QTime(15, 0), Qt::OffsetFromUTC, 5 * 3600);
    const DateTime fromOffset = DateTime::FromQDateTime(plusFive);
    EXPECT_EQ(fromOffset, Local(2024, 7, 1, 12));
    EXPECT_EQ(fromOffset.Kind(), DateTimeKind::Local);
    // A named zone is treated in the same way: 19:00 in Tokyo, at +09:00, is again 10:00 UTC.
    const QDateTime inTokyo(QDate(2024, 7, 1), QTime(19, 0), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(DateTime::FromQDateTime(inTokyo), Local(2024, 7, 1, 12));

    // Sub-millisecond ticks are dropped on the way to Qt; the ends of the range survive.
    EXPECT_EQ(DateTime::FromQDateTime(utc.AddTicks(9999).ToQDateTime()), utc);
    // The first day and the last millisecond of the range must come through the Qt form without a
    // shift or an exception.
    EXPECT_EQ(DateTime::FromQDateTime(Utc(1, 1, 1).ToQDateTime()), Utc(1, 1, 1));
    EXPECT_EQ(DateTime::FromQDateTime(Utc(9999, 12, 31, 23, 59, 59, 999).ToQDateTime()),
              Utc(9999, 12, 31, 23, 59, 59, 999));

    // An invalid QDateTime gives the smallest value; only valid dates outside the years 1 to 9999
    // throw.
    EXPECT_EQ(DateTime::FromQDateTime(QDateTime()), DateTime::MinValue);
    EXPECT_THROW((void)DateTime::FromQDateTime(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)),
                 ArgumentOutOfRangeException);
    // Qt has no year 0, so 31 December of year -1 is the day right before 0001-01-01.
    EXPECT_THROW((void)DateTime::FromQDateTime(QDateTime(QDate(-1, 12, 31), QTime(23, 0), Qt::UTC)),
                 ArgumentOutOfRangeException);
}

TEST(DateTimeChronoTest, ConvertsToAndFromSystemClockTimePoints)
{
    using namespace std::chrono;
    // A precision of seconds is enough here; FromChrono takes time points of different precision,
    // as the nanosecond, hour and floating-point cases below show.
    const sys_seconds stamp{seconds(1'709'622'489)}; // 2024-03-05T07:08:09Z
    const DateTime fromSeconds = DateTime::FromChrono(stamp);
    EXPECT_EQ(fromSeconds, Utc(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(fromSeconds.Kind(), DateTimeKind::Utc);

    // Nanoseconds are truncated towards zero, before and after 1970.
    EXPECT_EQ(DateTime::FromChrono(sys_time<nanoseconds>(nanoseconds(250))).Ticks(), DateTime::UnixEpochTicks + 2);
    // A tick is 100 ns, so -250 ns is -2.5 ticks and becomes -2. Rounding towards the past would
    // give -3.
    EXPECT_EQ(DateTime::FromChrono(sys_time<nanoseconds>(nanoseconds(-250))).Ticks(), DateTime::UnixEpochTicks - 2);

    // Ticks reach both ends of the range, which nanoseconds would not.
    for (const DateTime value : {DateTime(0, DateTimeKind::Utc), DateTime(DateTime::MaxTicks, DateTimeKind::Utc),
                                 Utc(1969, 12, 31, 23, 59, 59, 999)}) {
        // ToChrono has to keep single ticks, or the value at MaxTicks would not come back
        // unchanged.
        EXPECT_EQ(DateTime::FromChrono(value.ToChrono()), value);
    }
    EXPECT_EQ(fromSeconds.ToChrono(), stamp);

    {
        const ScopedTimeZone zone("Europe/Berlin");
        EXPECT_EQ(Local(2024, 3, 5, 8, 8, 9).ToChrono(), stamp); // the instant, not the wall clock
    }

    // Scaled to ticks, this count would overflow 64 bits. The range has to be checked before the
    // multiplication, or a wrapped result could pass for a valid date.
    EXPECT_THROW((void)DateTime::FromChrono(sys_seconds(seconds(std::numeric_limits<std::int64_t>::max()))),
                 ArgumentOutOfRangeException);
    // 100 million hours are more than 11,000 years, which leads past 9999 when counted from 1970.
    EXPECT_THROW((void)DateTime::FromChrono(sys_time<hours>(hours(100'000'000))), ArgumentOutOfRangeException);
    // One second before the start of year 1; the next line shows that the boundary itself is
    // accepted.
    EXPECT_THROW((void)DateTime::FromChrono(sys_seconds(seconds(-62'135'596'801))), ArgumentOutOfRangeException);
    EXPECT_NO_THROW((void)DateTime::FromChrono(sys_seconds(seconds(-62'135'596'800))));
    // NaN compares false with any limit, so a check that only looks for too small or too large
    // would let it through.
    const sys_time<duration<double>> notANumber{duration<double>(std::nan(""))};
    EXPECT_THROW((void)DateTime::FromChrono(notANumber), ArgumentOutOfRangeException);
}

TEST(DateTimeUnixTest, MillisecondsSinceTheEpoch)
{
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(0), DateTime::UnixEpoch);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(0).Kind(), DateTimeKind::Utc);
    // The first and last full milliseconds of the calendar. The two values just beyond them are
    // refused below.
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-62'135'596'800'000), Utc(1, 1, 1));
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(253'402'300'799'999), Utc(9999, 12, 31, 23, 59, 59, 999));
    EXPECT_THROW((void)DateTime::FromUnixTimeMilliseconds(-62'135'596'800'001), ArgumentOutOfRangeException);
    EXPECT_THROW((void)DateTime::FromUnixTimeMilliseconds(253'402'300'800'000), ArgumentOutOfRangeException);
    // Turning milliseconds into ticks multiplies by 10,000, which this value would not survive in
    // 64 bits, so it must be refused before that step.
    EXPECT_THROW((void)DateTime::FromUnixTimeMilliseconds(std::numeric_limits<std::int64_t>::max()),
                 ArgumentOutOfRangeException);

    // Rounded towards the past, so a tick before the epoch is in millisecond -1.
    EXPECT_EQ(DateTime(DateTime::UnixEpochTicks - 1, DateTimeKind::Utc).ToUnixTimeMilliseconds(), -1);
    // 9999 ticks are one short of a millisecond, so the value still belongs to millisecond 0.
    EXPECT_EQ(DateTime(DateTime::UnixEpochTicks + 9999, DateTimeKind::Utc).ToUnixTimeMilliseconds(), 0);

    const ScopedTimeZone zone("Europe/Berlin");
    // Berlin was at +01:00 in January 1970, so 01:00 there is the epoch itself.
    EXPECT_EQ(Local(1970, 1, 1, 1).ToUnixTimeMilliseconds(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1, 1, 0, 0).ToUnixTimeMilliseconds(), 0); // unspecified counts as local
}

// The expected value also carries the expected kind, which the test compares separately.
struct ParseCase
{
    const char* name;
    const char* text;
    DateTime expected;
};

class DateTimeParseIsoTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(DateTimeParseIsoTest, ReadsTheTextAndItsKind)
{
    // Text with an offset is converted to local time, so the expected clock readings hold only in
    // this zone.
    const ScopedTimeZone zone("Europe/Berlin");
    const auto& c = GetParam();
    const DateTime parsed = DateTime::ParseIso(QString::fromUtf8(c.text));
    EXPECT_EQ(parsed, c.expected) << parsed.ToIsoString().toStdString();
    EXPECT_EQ(parsed.Kind(), c.expected.Kind());
}

// The kind follows from the end of the text: none gives an unspecified value, Z a UTC one and an
// offset a local one. 08:30 at -03:30 is 12:00 UTC and so 14:00 in Berlin in July. A fraction may
// follow a comma and is read as a decimal, so ",5" is 500 ms; digits after the seventh are cut
// off.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeParseIsoTest,
    ::testing::Values(
        ParseCase{"DateOnly", "2024-03-05", DateTime(2024, 3, 5)},
        ParseCase{"Minutes", "2024-03-05T07:08", DateTime(2024, 3, 5, 7, 8, 0)},
        ParseCase{"SpaceSeparator", "2024-03-05 07:08:09", DateTime(2024, 3, 5, 7, 8, 9)},
        ParseCase{"SevenDigits", "2024-03-05T07:08:09.1234567", DateTime(2024, 3, 5, 7, 8, 9).AddTicks(1234567)},
        ParseCase{"ShortFraction", "2024-03-05T07:08:09,5", DateTime(2024, 3, 5, 7, 8, 9, 500)},
        ParseCase{"LongFractionTruncated", "2024-03-05T07:08:09.123456789",
                  DateTime(2024, 3, 5, 7, 8, 9).AddTicks(1234567)},
        ParseCase{"Zulu", "2024-03-05T07:08:09Z", Utc(2024, 3, 5, 7, 8, 9)},
        ParseCase{"OffsetBecomesLocal", "2024-07-01T15:00:00+05:00", Local(2024, 7, 1, 12)},
        ParseCase{"OffsetWithoutColon", "2024-07-01T08:30:00-0330", Local(2024, 7, 1, 14)},
        ParseCase{"OffsetHoursOnly", "2024-01-01T12:00:00+01", Local(2024, 1, 1, 12)},
        ParseCase{"Surrounded by blanks", " 2024-03-05 ", DateTime(2024, 3, 5)},
        ParseCase{"Max", "9999-12-31T23:59:59.9999999", DateTime::MaxValue},
        ParseCase{"Min", "0001-01-01T00:00:00Z", DateTime(0, DateTimeKind::Utc)}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names must not contain blanks, so "Surrounded by blanks" becomes
        // "Surrounded_by_blanks".
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(DateTimeParseIsoFailureTest, MalformedOrImpossibleTextIsAFormatError)
{
    const ScopedTimeZone zone("Europe/Berlin");
    // Impossible dates and times are reported in the same way as broken syntax, so a caller has
    // one exception to handle. That includes valid clock readings whose offset moves the instant
    // out of the calendar: 23:00 at -02:00 on the last day is 01:00 in year 10000. Such text is
    // refused here, whereas ToUniversalTime clamps. An hour without minutes is not accepted, nor
    // are digits outside ASCII.
    for (const char* text : {"", "2024", "24-03-05", "2024-3-5", "2024-02-30", "2024-13-01", "0000-01-01",
                             "2024-03-05T25:00", "2024-03-05T07:60", "2024-03-05T07:08:61", "2024-03-05T07",
                             "2024-03-05T07:08:09.", "2024-03-05T07:08:09+15:00", "2024-03-05T07:08:09+01:60",
                             "2024-03-05T07:08:09 Z", "2024-03-05x", "0001-01-01T00:00:00+01:00",
                             "9999-12-31T23:00:00-02:00",
                             "\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa4-03-05"}) { // Arabic-Indic digits
        EXPECT_THROW((void)DateTime::ParseIso(QString::fromUtf8(text)), FormatException) << text;
    }
}

TEST(DateTimeParseIsoFailureTest, IsoTextRoundTripsEveryKind)
{
    const ScopedTimeZone zone("Europe/Berlin");
    // Single ticks test that the text keeps seven fraction digits, and the two local dates cover
    // both the summer and the winter offset.
    for (const DateTime value : {DateTime(2024, 3, 5, 7, 8, 9).AddTicks(1), Utc(1, 1, 1).AddTicks(7),
                                 Local(2024, 7, 1, 12, 0, 0, 1), Local(2024, 1, 1), DateTime::MaxValue}) {
        // A local value is written with its offset and converted back to local time on reading. It
        // returns to the same clock reading because both steps run in the same zone.
        const DateTime parsed = DateTime::ParseIso(value.ToIsoString());
        EXPECT_EQ(parsed, value) << value.ToIsoString().toStdString();
        EXPECT_EQ(parsed.Kind(), value.Kind()) << value.ToIsoString().toStdString();
    }
}

} // namespace
