/*
 * Exercises three sources of the current time: the plain local clock, a clock corrected by an
 * estimated difference to a server, and one shifted by a fixed offset. As the clock runs on during
 * a test, Now is checked by bracketing it between two clock readings, while stored differences and
 * offsets are compared exactly. Two of the tests also capture the log, since the sources report
 * there what they estimated or returned.
 */
#include "Lumivast.Common/Date/Implementations/LocalDateReferenceSource.h"
#include "Lumivast.Common/Date/Implementations/ServerDateReferenceSource.h"
#include "Lumivast.Common/Date/Implementations/StaticOffsetDateReferenceSource.h"

#include "tests/Lumivast.Common/Debugging/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumivast::Common;
using Date::Implementations::LocalDateReferenceSource;
using Date::Implementations::ServerDateReferenceSource;
using Date::Implementations::StaticOffsetDateReferenceSource;
using System::DateTimeOffset;
using System::TimeSpan;

// Zero offset from UTC, which makes the fixed dates below independent of the machine's time zone.
const TimeSpan Utc{};

// Brackets a source's Now between two readings of the local clock, shifted by `expectedShift`.
template <typename Source>
void ExpectNowShiftedBy(const Source& source, TimeSpan expectedShift)
{
    // The order of the three readings matters: the source is read second, so its unshifted time
    // can lie neither before the first nor after the third. Setting the system clock back in
    // between would break this.
    const DateTimeOffset before = DateTimeOffset::Now();
    const DateTimeOffset now = source.Now();
    const DateTimeOffset after = DateTimeOffset::Now();
    EXPECT_LE(before + expectedShift, now);
    EXPECT_LE(now, after + expectedShift);
}

TEST(DateReferenceSourceTest, LocalSourceIsTheLocalClock)
{
    const LocalDateReferenceSource source;
    ExpectNowShiftedBy(source, TimeSpan::Zero);
    EXPECT_EQ(source.Now().Offset(), DateTimeOffset::Now().Offset());
}

TEST(DateReferenceSourceTest, ServerDifferenceIsTakenAtTheMiddleOfTheRoundTrip)
{
    Debugging::Testing::LogCapture log;
    ServerDateReferenceSource source;
    // Before the first Update there is no difference at all, and Now is the unshifted local time.
    EXPECT_FALSE(source.DifferenceToRemote().has_value());
    ExpectNowShiftedBy(source, TimeSpan::Zero);

    // The request starts at 12:00:00 local time and takes 2 seconds, so the server's answer is
    // matched with 12:00:01. The server says 12:00:05, hence a difference of 4 seconds and not 5.
    source.Update(DateTimeOffset(2024, 3, 1, 12, 0, 0, Utc), DateTimeOffset(2024, 3, 1, 12, 0, 5, Utc),
                  TimeSpan(0, 0, 2));
    EXPECT_EQ(source.DifferenceToRemote(), TimeSpan(0, 0, 4));
    ExpectNowShiftedBy(source, TimeSpan(0, 0, 4));

    const auto entries = log.Entries();
    // Only Update has logged; the calls to Now before and after it add nothing.
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].Severity, Debugging::Severity::Trace);
    EXPECT_TRUE(entries[0].Message.startsWith(
        QStringLiteral("Difference to server is estimated as 00:00:04, based on local start ")));
    EXPECT_TRUE(entries[0].Message.endsWith(QStringLiteral(", roundtrip time 00:00:02")));
}

TEST(DateReferenceSourceTest, OnlyAForwardDifferenceAboveOneMillisecondIsApplied)
{
    struct Case
    {
        const char* name;
        TimeSpan difference;
        // Whether Now shifts by the difference. DifferenceToRemote reports it in either case.
        bool applied;
    };
    const Case cases[] = {
        {"zero", TimeSpan::Zero, false},
        {"one millisecond", TimeSpan::FromMilliseconds(1), false},
        {"server five seconds behind", TimeSpan(0, 0, -5), false},
        {"server a day behind", TimeSpan(-1, 0, 0, 0), false},
        {"two milliseconds", TimeSpan::FromMilliseconds(2), true},
        {"an hour ahead", TimeSpan(1, 0, 0), true},
    };
    const DateTimeOffset start(2024, 3, 1, 12, 0, 0, Utc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerDateReferenceSource source;
        // With no round trip the middle is the start itself, so the estimate equals the case's
        // difference exactly.
        source.Update(start, start + c.difference, TimeSpan::Zero);
        EXPECT_EQ(source.DifferenceToRemote(), c.difference);
        ExpectNowShiftedBy(source, c.applied ? c.difference : TimeSpan::Zero);
    }
}

TEST(DateReferenceSourceTest, StaticOffsetStartsAtTheChosenDateAndRunsOn)
{
    Debugging::Testing::LogCapture log;
    const DateTimeOffset target = DateTimeOffset::Now().AddYears(1);
    const auto source = StaticOffsetDateReferenceSource::WithOffsetTo(target);
    const DateTimeOffset first = source->Now();
    const DateTimeOffset second = source->Now();
    // The clock has moved on since the target was computed, so the first reading may be later than
    // it but not earlier.
    EXPECT_LE(target, first);
    EXPECT_LE(first, second);
    EXPECT_LT(first, target + TimeSpan(1, 0, 0)); // a year ahead, not a year and a bit

    // The first call reports, the next within ten seconds does not, a jump beyond them does.
    ASSERT_EQ(log.Entries().size(), 1U);
    EXPECT_EQ(log.Entries()[0].Message,
              QStringLiteral("Current static date reference is ") + first.ToString());
    // Raising the offset by 11 seconds makes the returned time jump past the ten second limit
    // without the test having to wait.
    source->SetOffsetToNow(source->OffsetToNow() + TimeSpan(0, 0, 11));
    (void)source->Now();
    EXPECT_EQ(log.Entries().size(), 2U);

    // Two hours back: unlike the server source, a fixed offset is applied when negative too.
    const StaticOffsetDateReferenceSource fixed(TimeSpan(0, -2, 0, 0));
    EXPECT_EQ(fixed.OffsetToNow(), TimeSpan(0, -2, 0, 0));
    ExpectNowShiftedBy(fixed, TimeSpan(0, -2, 0, 0));
}

} // namespace
