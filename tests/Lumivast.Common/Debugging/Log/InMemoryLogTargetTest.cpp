/*
 * Tests a log target that keeps the latest entries in memory up to a limit and hands them out
 * oldest first. Parameterized cases cover the limit against a fixed number of entries. Further
 * tests cover the default limit, changing it later, the independence of returned lists, and use
 * from several threads at once.
 */
#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Lumivast::Common::Debugging;
using namespace Lumivast::Common::Debugging::Log;

namespace {

// Reduces the entries to their texts in stored order, so one comparison checks both choice and
// order.
QStringList Messages(const InMemoryLogTarget& target)
{
    QStringList messages;
    for (const auto& entry : target.Entries())
        messages << entry.Message;
    return messages;
}

void LogAll(InMemoryLogTarget& target, const QStringList& messages)
{
    for (const auto& message : messages)
        target.Log(LogEntry(message, Severity::Info));
}

struct LimitCase
{
    const char* name;
    // Largest number of entries kept. Zero is allowed and means that nothing is stored.
    std::uint32_t limit;
    QStringList logged;
    QStringList kept;
};

class InMemoryLogTargetLimitTest : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(InMemoryLogTargetLimitTest, KeepsTheLastEntriesUpToTheLimitOldestFirst)
{
    const LimitCase& c = GetParam();
    InMemoryLogTarget target(c.limit);
    LogAll(target, c.logged);
    EXPECT_EQ(Messages(target), c.kept);
}

const QStringList abcde{"A", "B", "C", "D", "E"};

// Five entries are logged each time: limit 3 drops A and B, while limits 5 and 10 drop nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, InMemoryLogTargetLimitTest,
    ::testing::Values(LimitCase{"LimitThree", 3, abcde, {"C", "D", "E"}},
                      LimitCase{"LimitZeroKeepsNone", 0, abcde, {}},
                      LimitCase{"LimitEqualToCount", 5, abcde, abcde},
                      LimitCase{"LimitAboveCount", 10, abcde, abcde}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InMemoryLogTarget, DefaultLimitIsOneHundred)
{
    InMemoryLogTarget target;
    EXPECT_EQ(target.MaxLogEntries(), 100u);
    for (int i = 0; i < 150; ++i)
        target.Log(LogEntry(QString::number(i), Severity::Info));
    const auto entries = target.Entries();
    ASSERT_EQ(entries.size(), 100u);
    // Of the numbers 0 to 149 the oldest 50 are gone, which leaves 50 to 149.
    EXPECT_EQ(entries.front().Message, QStringLiteral("50"));
    EXPECT_EQ(entries.back().Message, QStringLiteral("149"));
}

TEST(InMemoryLogTarget, LoweringTheLimitTrimsAtMostOneEntryPerLog)
{
    InMemoryLogTarget target(5);
    LogAll(target, abcde);
    // Lowering the limit removes nothing by itself; the five entries stay until the next Log.
    target.SetMaxLogEntries(2);
    EXPECT_EQ(target.MaxLogEntries(), 2u);
    EXPECT_EQ(Messages(target), abcde);

    // Adding F pushes out only A, so five entries remain although the limit is now 2. Callers
    // cannot count on the new limit holding at once.
    LogAll(target, {"F"});
    EXPECT_EQ(Messages(target), (QStringList{"B", "C", "D", "E", "F"}));
}

TEST(InMemoryLogTarget, ReturnedListIsNotChangedByLaterLogging)
{
    InMemoryLogTarget target(2);
    LogAll(target, {"A", "B"});
    const auto snapshot = target.Entries();
    // With a limit of 2 these push A and B out of the target, but not out of the list taken
    // before.
    LogAll(target, {"C", "D"});
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_EQ(snapshot[0].Message, QStringLiteral("A"));
    EXPECT_EQ(snapshot[1].Message, QStringLiteral("B"));
}

TEST(InMemoryLogTarget, ConcurrentLoggingAndReadingKeepTheLimit)
{
    InMemoryLogTarget target(50);
    std::atomic<bool> done{false};
    // Reads throughout the writing, so an entry count above the limit would show even if it were
    // brief and corrected later.
    std::thread reader([&] {
        while (!done.load())
            EXPECT_LE(target.Entries().size(), 50u);
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&target] {
            for (int i = 0; i < 1000; ++i)
                target.Log(LogEntry(QString::number(i), Severity::Info));
        });
    }
    for (auto& writer : writers)
        writer.join();
    // Set only after the writers have finished, to keep the reader running beside them. The reader
    // loops until it sees the flag, so joining it earlier would hang.
    done = true;
    reader.join();
    // The writers log 4000 entries in total, far more than 50, so the target must end up exactly
    // full.
    EXPECT_EQ(target.Entries().size(), 50u);
}

} // namespace
