/*
 * Checks a clock time paired with an offset from UTC: building it, viewing it as clock, UTC or
 * local time, comparing, formatting, parsing and converting. Two readings run through the tests.
 * Equality and order go by the instant, while EqualsExact, the date parts and the arithmetic go by
 * the clock and its offset. Results that depend on the local zone are made repeatable by
 * ScopedTimeZone, which the fixture sets to Berlin, at +01:00 in winter and +02:00 in summer.
 */
#include "Lumivast.Common/System/DateTimeOffset.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "DateTimeTestZone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using Lumivast::Common::System::ArgumentException;
using Lumivast::Common::System::ArgumentOutOfRangeException;
using Lumivast::Common::System::DateTime;
using Lumivast::Common::System::DateTimeKind;
using Lumivast::Common::System::DateTimeOffset;
using Lumivast::Common::System::FormatException;
using Lumivast::Common::System::TimeSpan;
using Lumivast::Testing::ScopedTimeZone;

namespace {

// Counts above 59 carry over into hours, so 330 gives the offset +05:30 and -300 gives -05:00.
TimeSpan Minutes(int minutes)
{
    return TimeSpan(0, 0, minutes, 0);
}

// Milliseconds are passed as 0 because the kind comes after them in the constructor.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Utc);
}

DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local);
}

class DateTimeOffsetTest : public ::testing::Test
{
protected:
    // Fixes the local zone, so the local times and offsets expected below do not depend on the
    // machine that runs the tests.
    const ScopedTimeZone zone{"Europe/Berlin"};
    // 07:08:09 on a clock at +05:30 is 01:38:09 UTC, 02:38:09 in Berlin (winter).
    const DateTimeOffset sample{2024, 3, 5, 7, 8, 9, Minutes(330)};
};

TEST_F(DateTimeOffsetTest, ClockUtcAndLocalViews)
{
    EXPECT_EQ(sample.DateTime(), DateTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(sample.DateTime().Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(sample.UtcDateTime(), Utc(2024, 3, 5, 1, 38, 9));
    EXPECT_EQ(sample.UtcDateTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(sample.LocalDateTime(), Local(2024, 3, 5, 2, 38, 9));
    EXPECT_EQ(sample.LocalDateTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(sample.Offset(), Minutes(330));
    EXPECT_EQ(sample.TotalOffsetMinutes(), 330);
    // Ticks counts the clock reading and UtcTicks the instant, so for this sample the two differ
    // by 330 minutes.
    EXPECT_EQ(sample.Ticks(), DateTime(2024, 3, 5, 7, 8, 9).Ticks());
    EXPECT_EQ(sample.UtcTicks(), Utc(2024, 3, 5, 1, 38, 9).Ticks());
    EXPECT_EQ(sample.Hour(), 7);
    EXPECT_EQ(sample.Minute(), 8);
    // Weekdays count from Sunday as 0, so 2 is Tuesday.
    EXPECT_EQ(sample.DayOfWeek(), 2);
    EXPECT_EQ(sample.Date(), DateTime(2024, 3, 5));

    // A clock just after midnight is still the previous day in UTC.
    const DateTimeOffset early(2024, 3, 1, 0, 30, 0, Minutes(60));
    EXPECT_EQ(early.Day(), 1);
    // 00:30 at +01:00 is 23:30 UTC on the day before, and 2024 is a leap year, so that day is 29
    // February.
    EXPECT_EQ(early.UtcDateTime().Day(), 29);
}

TEST_F(DateTimeOffsetTest, FromDateTimeTakesTheOffsetFromTheKind)
{
    // UTC times get a zero offset. Local ones get the zone's offset on that date: 120 minutes in
    // July but 60 in January.
    EXPECT_EQ(DateTimeOffset(Utc(2024, 7, 1, 12)).Offset(), TimeSpan::Zero);
    EXPECT_EQ(DateTimeOffset(Local(2024, 7, 1, 12)).Offset(), Minutes(120));
    EXPECT_EQ(DateTimeOffset(Local(2024, 1, 1, 12)).Offset(), Minutes(60));
    EXPECT_EQ(DateTimeOffset(DateTime(2024, 7, 1, 12)).Offset(), Minutes(120)); // unspecified as local
    // 12:00 on a clock at +02:00 is 10:00 UTC.
    EXPECT_EQ(DateTimeOffset(Local(2024, 7, 1, 12)).UtcDateTime(), Utc(2024, 7, 1, 10));
}

TEST_F(DateTimeOffsetTest, ConstructionChecksOffsetAndRange)
{
    using Make = std::function<DateTimeOffset()>;
    struct Case { const char* name; Make make; bool outOfRange; };
    // The flag picks the expected exception. An offset that contradicts the kind or has seconds in
    // it is an ArgumentException; a value past a limit is an ArgumentOutOfRangeException.
    for (const auto& c : {
             // The first two fail because a UTC time takes only a zero offset and a local one only
             // that of its zone, which is 120 minutes in July and not 60. The limit of 14 hours is
             // 840 minutes, so 841 is refused on either side. Year 1 at +01:00 fails because its
             // instant lies an hour before the calendar starts.
             Case{"utc with offset", [] { return DateTimeOffset(Utc(2024, 7, 1), Minutes(60)); }, false},
             Case{"local with foreign offset", [] { return DateTimeOffset(Local(2024, 7, 1), Minutes(60)); }, false},
             Case{"seconds in offset", [] { return DateTimeOffset(DateTime(2024, 7, 1), TimeSpan(0, 0, 30)); }, false},
             Case{"offset above 14 h", [] { return DateTimeOffset(DateTime(2024, 7, 1), Minutes(14 * 60 + 1)); }, true},
             Case{"offset below -14 h", [] { return DateTimeOffset(DateTime(2024, 7, 1), Minutes(-14 * 60 - 1)); }, true},
             Case{"instant before year 1", [] { return DateTimeOffset(DateTime(1, 1, 1), Minutes(60)); }, true},
             Case{"instant after 9999", [] { return DateTimeOffset(DateTime::MaxValue, Minutes(-60)); }, true},
             Case{"clock ticks out of range", [] { return DateTimeOffset(-1, TimeSpan::Zero); }, true},
             Case{"no such date", [] { return DateTimeOffset(2023, 2, 29, 0, 0, 0, TimeSpan::Zero); }, true},
         }) {
        if (c.outOfRange) {
            EXPECT_THROW((void)c.make(), ArgumentOutOfRangeException) << c.name;
        } else {
            EXPECT_THROW((void)c.make(), ArgumentException) << c.name;
        }
    }
    // The accepted neighbours of the cases above: matching offsets and exactly 14 hours in both
    // directions.
    EXPECT_NO_THROW(DateTimeOffset(Utc(2024, 7, 1), TimeSpan::Zero));
    EXPECT_NO_THROW(DateTimeOffset(Local(2024, 7, 1), Minutes(120)));
    EXPECT_NO_THROW(DateTimeOffset(DateTime(2024, 7, 1), Minutes(14 * 60)));
    EXPECT_NO_THROW(DateTimeOffset(DateTime(2024, 7, 1), Minutes(-14 * 60)));
    // The last clock reading is valid at +01:00, where its instant is an hour earlier. At -01:00
    // the instant would fall in year 10000, which the table above refuses.
    EXPECT_NO_THROW(DateTimeOffset(DateTime::MaxValue, Minutes(60)));
}

TEST_F(DateTimeOffsetTest, EqualityAndOrderFollowTheInstant)
{
    const DateTimeOffset inIndia(2024, 3, 5, 7, 8, 9, Minutes(330));
    const DateTimeOffset inUtc(2024, 3, 5, 1, 38, 9, TimeSpan::Zero);
    // 07:08:09 at +05:30 and 01:38:09 at zero are the same instant and therefore equal;
    // EqualsExact also wants the same offset.
    EXPECT_EQ(inIndia, inUtc);
    EXPECT_FALSE(inIndia.EqualsExact(inUtc));
    EXPECT_TRUE(inIndia.EqualsExact(sample));

    // 10:00 at +02:00 comes before 09:00 at +00:00.
    const DateTimeOffset ten(2024, 3, 5, 10, 0, 0, Minutes(120));
    const DateTimeOffset nine(2024, 3, 5, 9, 0, 0, TimeSpan::Zero);
    EXPECT_LT(ten, nine);
    // 10:00 at +02:00 is 08:00 UTC, so 09:00 UTC comes one hour later even though its clock shows
    // less.
    EXPECT_EQ(nine - ten, TimeSpan(1, 0, 0));
    EXPECT_EQ(DateTimeOffset(DateTime(2024, 3, 5, 10, 0, 0), Minutes(120)) <=> ten, std::strong_ordering::equal);
}

TEST_F(DateTimeOffsetTest, UnixTime)
{
    EXPECT_TRUE(DateTimeOffset::FromUnixTimeSeconds(0).EqualsExact(DateTimeOffset::UnixEpoch));
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(1'709'602'689'000), sample);
    // This number of seconds leads to midnight on 0001-01-01. One second less is refused below, as
    // is one second past the end of 9999.
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(-62'135'596'800).UtcDateTime(), DateTime::MinValue);
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(253'402'300'799).UtcDateTime(), Utc(9999, 12, 31, 23, 59, 59));
    EXPECT_THROW((void)DateTimeOffset::FromUnixTimeSeconds(-62'135'596'801), ArgumentOutOfRangeException);
    EXPECT_THROW((void)DateTimeOffset::FromUnixTimeSeconds(253'402'300'800), ArgumentOutOfRangeException);
    EXPECT_THROW((void)DateTimeOffset::FromUnixTimeMilliseconds(253'402'300'800'000), ArgumentOutOfRangeException);

    // The offset does not change the instant; before 1970 the value rounds towards the past.
    EXPECT_EQ(DateTimeOffset(1970, 1, 1, 1, 0, 0, Minutes(60)).ToUnixTimeMilliseconds(), 0);
    EXPECT_EQ(sample.ToUnixTimeSeconds(), 1'709'602'689);
    // Half a second before 1970 is -0.5 s, which rounds down to -1; cutting off the fraction would
    // give 0. In milliseconds the value is exactly -500.
    EXPECT_EQ(DateTimeOffset(1969, 12, 31, 23, 59, 59, 500, TimeSpan::Zero).ToUnixTimeSeconds(), -1);
    EXPECT_EQ(DateTimeOffset(1969, 12, 31, 23, 59, 59, 500, TimeSpan::Zero).ToUnixTimeMilliseconds(), -500);
    // The last instant still has 9999 ticks beyond its final full millisecond, and these are
    // dropped.
    EXPECT_EQ(DateTimeOffset::MaxValue.ToUnixTimeMilliseconds(), 253'402'300'799'999);
}

struct OffsetFormatCase
{
    const char* name;
    DateTimeOffset value;
    const char* format;
    const char* expected;
};

class DateTimeOffsetFormatTest : public ::testing::TestWithParam<OffsetFormatCase>
{
};

TEST_P(DateTimeOffsetFormatTest, ShowsTheClockAndItsOffset)
{
    // Set to a zone whose offset matches none of the samples, so a format that used the local
    // offset by mistake would show it.
    const ScopedTimeZone zone("America/New_York"); // must not matter
    EXPECT_EQ(GetParam().value.ToString(QString::fromUtf8(GetParam().format)), QString::fromUtf8(GetParam().expected));
}

// The arguments are days, hours, minutes and seconds, so this is +05:30.
const DateTimeOffset IndiaSample(2024, 3, 5, 7, 8, 9, TimeSpan(0, 5, 30, 0));
const DateTimeOffset ZeroSample(2024, 3, 5, 7, 8, 9, TimeSpan::Zero);
// Both parts are negative because they are added up: -3 h and -30 min make -03:30, while -3 h and
// +30 min would make -02:30.
const DateTimeOffset WestSample(2024, 3, 5, 7, 8, 9, TimeSpan(0, -3, -30, 0));

// Most formats show the clock as it stands, but "r" and "u" move to UTC first: 07:08:09 at -03:30
// becomes 10:38:09Z. At a zero offset K writes +00:00 and not Z, since the value carries an offset
// and not a UTC kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeOffsetFormatTest,
    ::testing::Values(
        OffsetFormatCase{"RoundTrip", IndiaSample, "o", "2024-03-05T07:08:09.0000000+05:30"},
        OffsetFormatCase{"K", IndiaSample, "HH:mmK", "07:08+05:30"},
        OffsetFormatCase{"KAtZero", ZeroSample, "HH:mmK", "07:08+00:00"},
        OffsetFormatCase{"ZAtZero", ZeroSample, "z|zz|zzz", "+0|+00|+00:00"},
        OffsetFormatCase{"Negative", WestSample, "z|zz|zzz|K", "-3|-03|-03:30|-03:30"},
        OffsetFormatCase{"Empty", IndiaSample, "", "03/05/2024 07:08:09 +05:30"},
        OffsetFormatCase{"FileStamp", IndiaSample, "yyyy-MM-dd-HH-mm-ss", "2024-03-05-07-08-09"},
        OffsetFormatCase{"Rfc1123InUtc", IndiaSample, "r", "Tue, 05 Mar 2024 01:38:09 GMT"},
        OffsetFormatCase{"UniversalSortableInUtc", WestSample, "u", "2024-03-05 10:38:09Z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DateTimeOffsetTest, FormatErrorsAndIsoText)
{
    // "U" is a valid format for DateTime but is refused here. The lone quote below fails because
    // it is never closed.
    EXPECT_THROW((void)sample.ToString(QStringLiteral("U")), FormatException);
    EXPECT_THROW((void)sample.ToString(QStringLiteral("'")), FormatException);
    EXPECT_EQ(sample.ToIsoString(), QStringLiteral("2024-03-05T07:08:09.0000000+05:30"));
    EXPECT_EQ(sample.ToString(), QStringLiteral("03/05/2024 07:08:09 +05:30"));

    const DateTimeOffset parsed = DateTimeOffset::ParseIso(QStringLiteral("2024-03-05T07:08:09+05:30"));
    EXPECT_TRUE(parsed.EqualsExact(sample));
    const DateTimeOffset zulu = DateTimeOffset::ParseIso(QStringLiteral("2024-03-05T01:38:09Z"));
    // Z is read as a zero offset, so the result matches the UTC form of the sample in both instant
    // and offset.
    EXPECT_TRUE(zulu.EqualsExact(sample.ToUniversalTime()));
    // Without an offset the text is local time.
    const DateTimeOffset local = DateTimeOffset::ParseIso(QStringLiteral("2024-07-01T12:00:00"));
    EXPECT_EQ(local.Offset(), Minutes(120));
    EXPECT_EQ(local.UtcDateTime(), Utc(2024, 7, 1, 10));

    // The signs matter at the ends of the range: the last clock reading needs a positive offset
    // and the first a zero or negative one to keep the instant inside the calendar. +13:59 is one
    // minute below the offset limit.
    for (const DateTimeOffset value : {sample, DateTimeOffset(DateTime::MaxValue, Minutes(14 * 60 - 1)),
                                       DateTimeOffset::MinValue, DateTimeOffset(DateTime(1, 1, 1), Minutes(-60))}) {
        EXPECT_TRUE(DateTimeOffset::ParseIso(value.ToIsoString()).EqualsExact(value))
            << value.ToIsoString().toStdString();
    }
    // An offset or instant out of range is reported as a FormatException when it comes from text.
    // 00:30 at +01:00 on the first day is such a case, as its instant lies half an hour before
    // year 1.
    for (const char* text : {"2024-03-05T07:08:09+14:30", "0001-01-01T00:30:00+01:00", "2024-02-30T00:00:00Z", "x"}) {
        EXPECT_THROW((void)DateTimeOffset::ParseIso(QString::fromUtf8(text)), FormatException) << text;
    }
}

TEST_F(DateTimeOffsetTest, OffsetChangesKeepTheInstant)
{
    // 01:38:09 UTC minus five hours is 20:38:09 on the previous day. The clock and the date
    // change, the instant does not.
    const DateTimeOffset west = sample.ToOffset(Minutes(-300));
    EXPECT_EQ(west, sample);
    EXPECT_EQ(west.DateTime(), DateTime(2024, 3, 4, 20, 38, 9));
    EXPECT_TRUE(sample.ToUniversalTime().EqualsExact(DateTimeOffset(Utc(2024, 3, 5, 1, 38, 9))));
    EXPECT_EQ(sample.ToLocalTime().Offset(), Minutes(60));
    EXPECT_EQ(DateTimeOffset(Utc(2024, 7, 1, 10)).ToLocalTime().DateTime(), DateTime(2024, 7, 1, 12));
    // The instant would stay valid, but the clock shown at +01:00 would pass the end of 9999. The
    // next line is the mirror image at the start of year 1.
    EXPECT_THROW((void)DateTimeOffset::MaxValue.ToOffset(Minutes(60)), ArgumentOutOfRangeException);
    EXPECT_THROW((void)DateTimeOffset::MinValue.ToOffset(Minutes(-60)), ArgumentOutOfRangeException);
    // 15 hours exceeds the offset limit of 14.
    EXPECT_THROW((void)sample.ToOffset(TimeSpan(0, 15, 0, 0)), ArgumentOutOfRangeException);
}

TEST_F(DateTimeOffsetTest, ArithmeticWorksOnTheClockAndKeepsTheOffset)
{
    const DateTimeOffset jan31(2024, 1, 31, 23, 0, 0, Minutes(-60));
    // February has no 31st, so the day is cut to the last one, which is the 29th in 2024. The time
    // of day and the offset stay.
    const DateTimeOffset feb = jan31.AddMonths(1);
    EXPECT_EQ(feb.DateTime(), DateTime(2024, 2, 29, 23, 0, 0));
    EXPECT_EQ(feb.Offset(), Minutes(-60));
    // The year is added first and gives 2025-01-31; the month then ends on the 28th, as 2025 is no
    // leap year.
    EXPECT_EQ(jan31.AddYears(1).AddMonths(1).Day(), 28);
    EXPECT_EQ((jan31 + TimeSpan(2, 0, 0)).DateTime(), DateTime(2024, 2, 1, 1, 0, 0));
    // Half a day is 12 hours, taken from 23:00 on the clock.
    EXPECT_EQ(jan31.AddDays(-0.5).DateTime(), DateTime(2024, 1, 31, 11, 0, 0));
    EXPECT_EQ(jan31.AddHours(1) - jan31, TimeSpan(1, 0, 0));
    EXPECT_EQ(jan31.AddTicks(1).Ticks() - jan31.Ticks(), 1);
    EXPECT_EQ((jan31 - TimeSpan(0, 0, 1)).Second(), 59);
    EXPECT_THROW((void)DateTimeOffset::MaxValue.AddTicks(1), ArgumentOutOfRangeException);
    // The clock may stay in range while the instant leaves it.
    EXPECT_THROW((void)DateTimeOffset(DateTime(9999, 12, 31, 20, 0, 0), Minutes(-120)).AddHours(3),
                 ArgumentOutOfRangeException);
}

TEST_F(DateTimeOffsetTest, ConvertsToAndFromQDateTimeAndChrono)
{
    const QDateTime q = sample.ToQDateTime();
    EXPECT_EQ(q.timeSpec(), Qt::OffsetFromUTC);
    // Qt gives the offset in seconds, so 330 minutes become 19800.
    EXPECT_EQ(q.offsetFromUtc(), 330 * 60);
    EXPECT_EQ(q.toMSecsSinceEpoch(), sample.ToUnixTimeMilliseconds());
    EXPECT_TRUE(DateTimeOffset::FromQDateTime(q).EqualsExact(sample));

    const QDateTime utc(QDate(2024, 3, 5), QTime(1, 38, 9), Qt::UTC);
    EXPECT_TRUE(DateTimeOffset::FromQDateTime(utc).EqualsExact(sample.ToUniversalTime()));
    const QDateTime local(QDate(2024, 7, 1), QTime(12, 0), Qt::LocalTime);
    EXPECT_TRUE(DateTimeOffset::FromQDateTime(local).EqualsExact(DateTimeOffset(Local(2024, 7, 1, 12))));
    // A default QDateTime is invalid and maps to the smallest value instead of throwing. A valid
    // date beyond 9999 does throw.
    EXPECT_TRUE(DateTimeOffset::FromQDateTime(QDateTime()).EqualsExact(DateTimeOffset::MinValue));
    EXPECT_THROW((void)DateTimeOffset::FromQDateTime(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)),
                 ArgumentOutOfRangeException);

    using namespace std::chrono;
    const sys_seconds stamp{seconds(1'709'602'689)};
    // A system clock time point carries no offset, so the result has a zero offset and equals the
    // UTC form of the sample.
    EXPECT_TRUE(DateTimeOffset::FromChrono(stamp).EqualsExact(sample.ToUniversalTime()));
    EXPECT_EQ(sample.ToChrono(), stamp);
}

TEST_F(DateTimeOffsetTest, NowCarriesTheLocalOffset)
{
    const DateTimeOffset before = DateTimeOffset::UtcNow();
    const DateTimeOffset now = DateTimeOffset::Now();
    const DateTimeOffset after = DateTimeOffset::UtcNow();
    EXPECT_EQ(before.Offset(), TimeSpan::Zero);
    // The offset is looked up for the instant of `now` itself, so the check does not depend on
    // when the other two readings were taken.
    EXPECT_EQ(now.Offset(), DateTime::LocalUtcOffset(now.UtcDateTime()));
    // Equality is allowed because two readings may fall on the same clock step.
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

} // namespace
