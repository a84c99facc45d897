/*
 * Checks how TimeSpan, a count of 100-nanosecond ticks, is written as text, split into components,
 * kept within its 64-bit range and converted from chrono durations and doubles. A table feeds one
 * parameterised test for the text form, while the plain tests compare tick counts or expect a
 * particular exception type. The tests share no state and may run in any order.
 */
#include "Lumivast.Common/System/TimeSpan.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

using Lumivast::Common::System::ArgumentException;
using Lumivast::Common::System::ArgumentOutOfRangeException;
using Lumivast::Common::System::OverflowException;
using Lumivast::Common::System::TimeSpan;

namespace {

struct TextCase
{
    // Becomes part of the generated test name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    TimeSpan value;
    const char* expected;
};

class TimeSpanToStringTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(TimeSpanToStringTest, WritesTheConstantForm)
{
    EXPECT_EQ(GetParam().value.ToString(), QString::fromUtf8(GetParam().expected));
}

// A fraction has seven digits, one per tick place: 5 ms are 50,000 ticks and give .0050000. One
// leading minus covers the whole value. Min ends in 5808 and Max in 5807 because the negative side
// of a 64-bit count reaches one tick further.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeSpanToStringTest,
    ::testing::Values(TextCase{"Zero", TimeSpan::Zero, "00:00:00"},
                      TextCase{"OneTick", TimeSpan(1), "00:00:00.0000001"},
                      TextCase{"HoursMinutesSeconds", TimeSpan(13, 4, 5), "13:04:05"},
                      TextCase{"WithDaysAndMilliseconds", TimeSpan(1, 2, 3, 4, 5), "1.02:03:04.0050000"},
                      TextCase{"NegativeSecond", TimeSpan(0, 0, -1), "-00:00:01"},
                      TextCase{"NegativeDay", TimeSpan(-1, 0, 0, 0), "-1.00:00:00"},
                      TextCase{"NegativeMixed", TimeSpan(-1, -2, -3, -4, -5), "-1.02:03:04.0050000"},
                      TextCase{"Max", TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
                      TextCase{"Min", TimeSpan::MinValue, "-10675199.02:48:05.4775808"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeSpanTest, ComponentsOfNegativeSpansAreNegative)
{
    const TimeSpan value(-1, -2, -3, -4, -5);
    EXPECT_EQ(value.Days(), -1);
    EXPECT_EQ(value.Hours(), -2);
    EXPECT_EQ(value.Minutes(), -3);
    EXPECT_EQ(value.Seconds(), -4);
    EXPECT_EQ(value.Milliseconds(), -5);
    EXPECT_EQ(value.Duration(), TimeSpan(1, 2, 3, 4, 5));
}

TEST(TimeSpanTest, OverflowIsRefusedInsteadOfWrapping)
{
    const TimeSpan oneTick(1);
    struct Refused { const char* name; std::function<TimeSpan()> call; };
    // Each call is wrapped so that it throws inside EXPECT_THROW and not while the table is being
    // built.
    for (const auto& c : {
             Refused{"max plus tick", [&] { return TimeSpan::MaxValue + oneTick; }},
             Refused{"min minus tick", [&] { return TimeSpan::MinValue - oneTick; }},
             Refused{"max minus min", [] { return TimeSpan::MaxValue - TimeSpan::MinValue; }},
             Refused{"negate min", [] { return TimeSpan::MinValue.Negate(); }},
             Refused{"unary minus min", [] { return -TimeSpan::MinValue; }},
             Refused{"duration of min", [] { return TimeSpan::MinValue.Duration(); }},
             Refused{"compound add", [&] { TimeSpan v = TimeSpan::MaxValue; v += oneTick; return v; }},
             Refused{"days beyond range", [] { return TimeSpan::FromDays(1e20); }},
             Refused{"infinite seconds", [] { return TimeSpan::FromSeconds(std::numeric_limits<double>::infinity()); }},
             Refused{"2^63 ticks", [] { return TimeSpan::FromMilliseconds(922337203685477.5808); }},
             Refused{"chrono hours", [] { return TimeSpan(std::chrono::hours(300'000'000)); }},
             Refused{"chrono seconds max", [] { return TimeSpan(std::chrono::seconds::max()); }},
             Refused{"chrono unsigned", [] {
                 // The period already equals one tick, so no scaling can overflow; taken as a
                 // signed number, the count would turn into -1.
                 return TimeSpan(std::chrono::duration<unsigned long long, std::ratio<1, 10'000'000>>(~0ULL));
             }},
             Refused{"chrono NaN", [] { return TimeSpan(std::chrono::duration<double>(std::nan(""))); }},
         }) {
        EXPECT_THROW((void)c.call(), OverflowException) << c.name;
    }
    // A plain NaN is a bad argument, whereas a NaN inside a chrono duration counts as overflow in
    // the table above.
    EXPECT_THROW((void)TimeSpan::FromHours(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan(10'675'200, 0, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(TimeSpan(-10'675'200, 0, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(TimeSpan(std::numeric_limits<int>::max(), 0, 0), ArgumentOutOfRangeException);
    // The largest span in whole milliseconds, 5,807 ticks short of MaxValue.
    EXPECT_EQ(TimeSpan(10'675'199, 2, 48, 5, 477).Ticks(), 9'223'372'036'854'770'000);
    EXPECT_EQ(TimeSpan::MaxValue - TimeSpan::MaxValue, TimeSpan::Zero);
}

TEST(TimeSpanTest, ConvertsFromChronoAndDoubles)
{
    using namespace std::chrono;
    EXPECT_EQ(TimeSpan(milliseconds(1500)).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan(nanoseconds(-150)).Ticks(), -1); // truncated towards zero
    EXPECT_EQ(TimeSpan(nanoseconds(199)).Ticks(), 1);
    EXPECT_EQ(TimeSpan(duration<double>(1.5)).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan(hours(-24)), TimeSpan(-1, 0, 0, 0));
    // Seven units of 3/7 s are exactly 3 s. One unit is not a whole number of ticks, so dividing
    // before multiplying would lose some.
    EXPECT_EQ(TimeSpan(duration<long, std::ratio<3, 7>>(7)).Ticks(), 30'000'000);
    EXPECT_EQ(TimeSpan(90, 0, 0).ToChrono(), hours(90));
    // 1,999 ticks are 0.1999 ms, and the part below a millisecond is cut off.
    EXPECT_EQ(TimeSpan(1999).ToMilliseconds(), milliseconds(0));
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 15'000);
    EXPECT_EQ(TimeSpan::FromDays(-0.5), TimeSpan(-12, 0, 0));
    EXPECT_DOUBLE_EQ(TimeSpan(1, 12, 0, 0).TotalDays(), 1.5);
}

} // namespace
