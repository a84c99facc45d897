/*
 * Checks the run-time line that StopwatchUtils logs, both from its static call on a finished
 * stopwatch and as a scope object that logs when disposed or destroyed. The static tests use a
 * stopwatch with a made-up clock, so whole messages can be compared; the scope tests measure real
 * time and match a pattern. A LogCapture collects the lines.
 */
#include "Lumivast.Common/Debugging/StopwatchUtils.h"

#include "tests/Lumivast.Common/Debugging/LogCapture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using Lumivast::Common::Debugging::Severity;
using Lumivast::Common::Debugging::Stopwatch;
using Lumivast::Common::Debugging::StopwatchUtils;
using Lumivast::Common::Debugging::Testing::LogCapture;

namespace {

// A stopped stopwatch that has measured exactly `elapsed`.
Stopwatch Measured(std::chrono::nanoseconds elapsed)
{
    // Shared with the time source, so the value stays alive inside the stopwatch after this
    // function returns.
    auto now = std::make_shared<std::chrono::nanoseconds>(0);
    Stopwatch stopwatch = Stopwatch::StartNew([now] { return *now; });
    *now = elapsed;
    stopwatch.Stop();
    return stopwatch;
}

// One row: the measured time, the id passed in and the whole message expected. The name becomes
// the test's suffix.
struct TraceCase
{
    const char* name;
    std::chrono::nanoseconds elapsed;
    const char* logId;
    const char* expected;
};

class StopwatchUtilsTraceTest : public ::testing::TestWithParam<TraceCase>
{
};

TEST_P(StopwatchUtilsTraceTest, LogsTheRunTimeAtDebug)
{
    const LogCapture capture;
    StopwatchUtils::TraceStopwatch(Measured(GetParam().elapsed), QString::fromUtf8(GetParam().logId));
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Message, QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(entries[0].Severity, Severity::Debug);
    // The log call sits inside TraceStopwatch, so the entry names that method and not the test.
    EXPECT_EQ(entries[0].Caller, QStringLiteral("TraceStopwatch"));
}

// Times appear as hours:minutes:seconds.hundredths, with the rest cut off: 3456 ms become 03.45,
// and 999 ms become .99 without carrying into the seconds. Whole days are dropped, so 25 h 30 s
// show as 01:00:30.00. An id containing {0} must come out unchanged, so it can't be treated as a
// format string.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopwatchUtilsTraceTest,
    ::testing::Values(
        TraceCase{"HoursToMilliseconds", 1h + 2min + 3456ms, "Sync", "StopwatchUtils - Sync RunTime: 01:02:03.45"},
        TraceCase{"Zero", 0ms, "Empty", "StopwatchUtils - Empty RunTime: 00:00:00.00"},
        TraceCase{"HundredthsTruncated", 59s + 999ms, "x", "StopwatchUtils - x RunTime: 00:00:59.99"},
        TraceCase{"SingleDigitHundredths", 70ms, "x", "StopwatchUtils - x RunTime: 00:00:00.07"},
        TraceCase{"DaysNotShown", 25h + 30s, "Long", "StopwatchUtils - Long RunTime: 01:00:30.00"},
        TraceCase{"IdAsGiven", 1s, "a b {0}", "StopwatchUtils - a b {0} RunTime: 00:00:01.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StopwatchUtilsScopeTest, LogsOnceWhenDisposedOrDestroyed)
{
    const LogCapture capture;
    // The real duration varies, so only the places of the digits are fixed; the anchors tie the
    // pattern to the whole message.
    const QRegularExpression line(QStringLiteral(R"(^StopwatchUtils - Scope RunTime: \d\d:\d\d:\d\d\.\d\d$)"));
    {
        StopwatchUtils scope(QStringLiteral("Scope"));
        scope.Dispose();
        ASSERT_EQ(capture.Entries().size(), 1u);
        scope.Dispose();
        EXPECT_EQ(capture.Entries().size(), 1u);
    } // the destructor after Dispose logs nothing more
    ASSERT_EQ(capture.Entries().size(), 1u);
    {
        const StopwatchUtils scope(QStringLiteral("Scope"));
        EXPECT_TRUE(capture.Entries().size() == 1u); // nothing until the scope ends
    }
    const auto entries = capture.Entries();
    // One line from each of the two scopes: the first by Dispose, the second by its destructor.
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& entry : entries) {
        EXPECT_TRUE(line.match(entry.Message).hasMatch()) << entry.Message.toStdString();
        EXPECT_EQ(entry.Caller, QStringLiteral("TraceStopwatch"));
    }
}

TEST(StopwatchUtilsScopeTest, BelowTheThresholdNothingIsLogged)
{
    const LogCapture capture;
    // Must follow the capture, whose constructor sets Trace. The run-time line is logged at Debug,
    // which is below Info.
    Lumivast::Common::Debugging::Logger::Verbosity = Severity::Info;
    { const StopwatchUtils scope(QStringLiteral("Quiet")); }
    EXPECT_TRUE(capture.Entries().empty());
}

} // namespace
