/*
 * Exercises the static logger: filtering by threshold, capture of severity and call site, delivery
 * to the current target followed by the message event, and what happens when a target or
 * subscriber throws. Target, threshold and event are shared by the whole process, so tests that
 * log first install a LogCapture, read its entries afterwards, and remove their event
 * subscriptions by scope or by hand. The last test runs logging, target swaps and subscription
 * changes on several threads at once.
 */
#include "Lumivast.Common/Debugging/Logger.h"

#include "Lumivast.Common/Debugging/Log/DebugWriteLogTarget.h"
#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/Lumivast.Common/Debugging/Log/RecordingLogTarget.h"
#include "tests/Lumivast.Common/Debugging/LogCapture.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <thread>

using namespace Lumivast::Common::Debugging;
using Lumivast::Common::Debugging::Log::InMemoryLogTarget;
using Lumivast::Common::Debugging::Testing::LogCapture;
using Lumivast::Common::Debugging::Testing::RecordingLogTarget;
namespace System = Lumivast::Common::System;

namespace {

// One raise of the event, with its arguments copied so that they outlive the references given to
// the subscriber. The recorder fills it by position, so the field order must match.
struct EventCall
{
    QString message;
    Severity severity;
    QString caller;
    int lineNumber;
    QString path;
};

// Records the raises of ReceivedLogMessage for the life of a test.
class EventRecorder
{
public:
    // The callback captures this, so a recorder must stay where it was built for as long as it is
    // subscribed.
    EventRecorder()
        : _subscription(Logger::ReceivedLogMessage().SubscribeScoped(
            [this](const QString& message, Severity severity, const QString& caller, int line,
                   const QString& path) {
                // No lock guards this vector, so use the recorder only in tests that log from one
                // thread.
                calls.push_back({message, severity, caller, line, path});
            }))
    {
    }
    std::vector<EventCall> calls;

private:
    // Declared after calls, so it is destroyed first and the callback is gone before the vector it
    // fills.
    System::EventSubscription _subscription;
};

// Works without a LogCapture, which would replace both values checked here. It therefore relies on
// tests run earlier in the process having put them back.
TEST(LoggerDefaults, StartsWithTheDebugWriteTargetAndTheLowestThreshold)
{
    // The cast gives null for a target of another type, so this checks the concrete class.
    EXPECT_NE(dynamic_cast<Log::DebugWriteLogTarget*>(Logger::Target().get()), nullptr);
    EXPECT_EQ(Logger::Verbosity.load(), Severity::Trace);
}

// One row: the logger's threshold, the severity logged and whether the entry comes through. The
// name becomes the test's suffix, so it must be unique and hold only characters GoogleTest accepts
// there.
struct ThresholdCase
{
    const char* name;
    Severity verbosity;
    Severity severity;
    bool passes;
};

class LoggerThresholdTest : public ::testing::TestWithParam<ThresholdCase>
{
};

TEST_P(LoggerThresholdTest, DropsOnlyEntriesBelowTheVerbosity)
{
    const ThresholdCase& c = GetParam();
    LogCapture capture;
    EventRecorder events;
    // Must follow the capture, whose constructor sets the threshold to Trace; its destructor
    // restores the earlier value.
    Logger::Verbosity = c.verbosity;

    Logger::Log(QStringLiteral("m"), c.severity);

    const auto entries = capture.Entries();
    // A dropped entry must reach neither the target nor the event. The assertion also stops the
    // test before entries[0] could be read from an empty vector.
    ASSERT_EQ(entries.size(), c.passes ? 1u : 0u);
    EXPECT_EQ(events.calls.size(), c.passes ? 1u : 0u);
    if (c.passes) {
        EXPECT_EQ(entries[0].Severity, c.severity);
    }
}

// The comparison is numeric and inclusive: Warning passes at Warning, while Error is dropped at
// 401. The value 150 has no named severity, yet it passes at Trace and is dropped at Debug, so
// casts to unnamed values are ordered like the rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoggerThresholdTest,
    ::testing::Values(
        ThresholdCase{"InfoBelowWarning", Severity::Warning, Severity::Info, false},
        ThresholdCase{"WarningEqualToWarning", Severity::Warning, Severity::Warning, true},
        ThresholdCase{"ErrorAboveWarning", Severity::Warning, Severity::Error, true},
        ThresholdCase{"TraceAtTrace", Severity::Trace, Severity::Trace, true},
        ThresholdCase{"NonMemberBetweenTraceAndDebug", Severity::Debug, static_cast<Severity>(150),
                      false},
        ThresholdCase{"NonMemberAboveTrace", Severity::Trace, static_cast<Severity>(150), true},
        ThresholdCase{"ErrorBelowHigherThreshold", static_cast<Severity>(401), Severity::Error,
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Logger, EachOperationLogsAtItsSeverityAndLogDefaultsToDebug)
{
    LogCapture capture;
    Logger::Log(QStringLiteral("plain"));
    Logger::Trace(QStringLiteral("t"));
    Logger::Debug(QStringLiteral("d"));
    Logger::Info(QStringLiteral("i"));
    Logger::Warning(QStringLiteral("w"));
    Logger::Error(QStringLiteral("e"));

    // In call order. The first row comes from Log called without a severity, which has to act as
    // Debug.
    const std::vector<std::pair<QString, Severity>> expected{
        {QStringLiteral("plain"), Severity::Debug}, {QStringLiteral("t"), Severity::Trace},
        {QStringLiteral("d"), Severity::Debug},     {QStringLiteral("i"), Severity::Info},
        {QStringLiteral("w"), Severity::Warning},   {QStringLiteral("e"), Severity::Error}};
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].Message, expected[i].first);
        EXPECT_EQ(entries[i].Severity, expected[i].second) << i;
    }
}

TEST(Logger, EntryCarriesTheCallSiteAndTheLocalTime)
{
    LogCapture capture;
    const auto before = System::DateTime::Now();
    // The logging call must stay on the very next line, because __LINE__ + 1 stands for its
    // position.
    const int line = __LINE__ + 1;
    Logger::Info(QStringLiteral("Sync started"));
    const auto after = System::DateTime::Now();

    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 1u);
    const auto& entry = entries[0];
    EXPECT_EQ(entry.Message, QStringLiteral("Sync started"));
    // GoogleTest puts the body of a TEST in a method called TestBody, and the entry holds that
    // bare name without class or parameters.
    EXPECT_EQ(entry.Caller, QStringLiteral("TestBody"));
    EXPECT_EQ(entry.LineNumber, line);
    EXPECT_EQ(entry.Path, QString::fromUtf8(__FILE__));
    EXPECT_EQ(entry.Timestamp.Kind(), System::DateTimeKind::Local);
    // The two readings bracket the call. The comparisons allow equality because the clock need not
    // advance between them.
    EXPECT_LE(before.Ticks(), entry.Timestamp.Ticks());
    EXPECT_LE(entry.Timestamp.Ticks(), after.Ticks());
}

// Gives a lambda and a coroutine a named member function around them that the entries can be
// checked against.
struct SyncService
{
    void RunSync()
    {
        // The function that makes this call is the lambda's own call operator, but the caller
        // expected in the entry is RunSync.
        [] { Logger::Info(QStringLiteral("from a lambda")); }();
    }
    QCoro::Task<void> RunSyncAsync()
    {
        // This await makes the function a coroutine but does not suspend, so the body goes
        // straight on to the log call.
        co_await std::suspend_never{};
        Logger::Info(QStringLiteral("from a coroutine"));
    }
};

TEST(Logger, LambdasAndCoroutinesReportTheirEnclosingMember)
{
    LogCapture capture;
    SyncService service;
    service.RunSync();
    // Waits for the task to finish, so the entry is in place before it is read and the service
    // outlives the coroutine.
    QCoro::waitFor(service.RunSyncAsync());

    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Caller, QStringLiteral("RunSync"));
    EXPECT_EQ(entries[1].Caller, QStringLiteral("RunSyncAsync"));
}

TEST(Logger, ExplicitLocationsAndTheirDefaultsReachTheEntryUnchanged)
{
    LogCapture capture;
    EventRecorder events;
    Logger::Log(QStringLiteral("a"), Severity::Info, QStringLiteral("RunSync"), 42,
                QStringLiteral("src/SyncService"));
    Logger::Warning(QStringLiteral("b"), QStringLiteral("Load"));
    Logger::Error(QStringLiteral("c"), std::source_location{});

    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Caller, QStringLiteral("RunSync"));
    EXPECT_EQ(entries[0].LineNumber, 42);
    EXPECT_EQ(entries[0].Path, QStringLiteral("src/SyncService"));
    EXPECT_EQ(entries[1].Caller, QStringLiteral("Load"));
    EXPECT_EQ(entries[1].LineNumber, -1);
    EXPECT_EQ(entries[1].Path, QStringLiteral("???"));
    EXPECT_EQ(entries[2].Caller, QStringLiteral("Unknown"));
    EXPECT_EQ(entries[2].LineNumber, -1);
    EXPECT_EQ(entries[2].Path, QStringLiteral("???"));

    // The event has to carry the same values as the entry; the first call is compared field by
    // field.
    ASSERT_EQ(events.calls.size(), 3u);
    EXPECT_EQ(events.calls[0].message, QStringLiteral("a"));
    EXPECT_EQ(events.calls[0].severity, Severity::Info);
    EXPECT_EQ(events.calls[0].caller, QStringLiteral("RunSync"));
    EXPECT_EQ(events.calls[0].lineNumber, 42);
    EXPECT_EQ(events.calls[0].path, QStringLiteral("src/SyncService"));
}

TEST(Logger, NullMessageIsLogged)
{
    LogCapture capture;
    Logger::Info(QString());
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 1u);
    // A null QString also compares equal to an empty one, so isNull is needed to show that the
    // message was not turned into empty text.
    EXPECT_TRUE(entries[0].Message.isNull());
}

TEST(Logger, NullTargetIsRefusedAndTheOldTargetStays)
{
    LogCapture capture;
    try {
        Logger::SetTarget(nullptr);
        FAIL() << "no exception";
    } catch (const System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("LogTarget"));
    }
    // Compares the pointers, so the very object installed by the capture must still be in place.
    EXPECT_EQ(Logger::Target(), capture.Target());
    Logger::Info(QStringLiteral("still here"));
    EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST(Logger, EventIsRaisedAfterTheTargetInSubscriptionOrderUntilUnsubscribed)
{
    LogCapture capture;
    std::vector<QString> order;
    std::size_t entriesSeenByFirst = 0;
    auto& event = Logger::ReceivedLogMessage();
    const auto first = event.Subscribe([&](const QString&, Severity, const QString&, int,
                                           const QString&) {
        // Read from inside the callback: a count of 1 shows that the target had stored the entry
        // before the event was raised.
        entriesSeenByFirst = capture.Entries().size();
        order.push_back(QStringLiteral("first"));
    });
    const auto second = event.Subscribe(
        [&](const QString&, Severity, const QString&, int, const QString&) {
            order.push_back(QStringLiteral("second"));
        });

    Logger::Info(QStringLiteral("x"));
    EXPECT_EQ(entriesSeenByFirst, 1u);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("first"), QStringLiteral("second")}));

    // Both callbacks refer to locals of this test, so they must be removed before it returns.
    EXPECT_TRUE(event.Unsubscribe(first));
    EXPECT_TRUE(event.Unsubscribe(second));
    Logger::Info(QStringLiteral("y"));
    EXPECT_EQ(order.size(), 2u);
}

TEST(Logger, FailingTargetIsReportedOnStderrAndTheEventIsNotRaised)
{
    LogCapture capture;
    EventRecorder events;
    // Replaces the capture's target, so no entry is stored there. The capture still restores the
    // target that was in place before it.
    Logger::SetTarget(std::make_shared<RecordingLogTarget>([](const Log::LogEntry&) {
        throw System::InvalidOperationException(QStringLiteral("disk full"));
    }));

    ::testing::internal::CaptureStderr();
    // The exception stays inside the logger, which writes its text to stderr and skips the event
    // for this entry.
    EXPECT_NO_THROW(Logger::Error(QStringLiteral("x")));
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(err.find("disk full"), std::string::npos) << err;
    EXPECT_TRUE(events.calls.empty());
}

TEST(Logger, FailingSubscriberIsReportedOnStderrAndTheCallReturns)
{
    LogCapture capture;
    // Kept in a local so that the subscriber is removed at the end of the test; left in place, it
    // would throw in later ones.
    auto subscription = Logger::ReceivedLogMessage().SubscribeScoped(
        [](const QString&, Severity, const QString&, int, const QString&) {
            throw std::runtime_error("subscriber broke");
        });

    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(Logger::Warning(QStringLiteral("x")));
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(err.find("subscriber broke"), std::string::npos) << err;
    // The target ran before the subscriber, so its entry is kept although the subscriber failed.
    EXPECT_EQ(capture.Entries().size(), 1u);
}

// Four threads log 500 entries each while a fifth keeps swapping the target and changing the
// subscriber list. An entry lost or delivered twice during a swap would move the total away from
// 2000.
TEST(Logger, EntriesFromManyThreadsEachReachExactlyOneOfTheSwappedTargets)
{
    LogCapture capture;
    auto a = std::make_shared<InMemoryLogTarget>(1000000);
    auto b = std::make_shared<InMemoryLogTarget>(1000000);
    // Atomic because the callback runs on the logging threads, which may raise the event at the
    // same time.
    std::atomic<int> raised{0};
    auto subscription = Logger::ReceivedLogMessage().SubscribeScoped(
        [&](const QString&, Severity, const QString&, int, const QString&) { ++raised; });

    constexpr int threads = 4;
    constexpr int perThread = 500;
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        bool useA = true;
        while (!done.load()) {
            Logger::SetTarget(useA ? a : b);
            useA = !useA;
            // Churn the subscriber list while raises are under way.
            auto extra = Logger::ReceivedLogMessage().SubscribeScoped(
                [](const QString&, Severity, const QString&, int, const QString&) {});
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> loggers;
    for (int t = 0; t < threads; ++t) {
        // The lambda needs no capture for perThread, a constant read only for its value.
        loggers.emplace_back([] {
            for (int i = 0; i < perThread; ++i)
                Logger::Info(QString::number(i));
        });
    }
    for (auto& thread : loggers)
        thread.join();
    // Set only after the loggers have finished, so swapping can go on through the whole run.
    // Reading the totals waits for the swapper too.
    done = true;
    swapper.join();

    // Entries logged before the first swap went to the capture's own target, so it belongs in the
    // sum.
    const std::size_t total = a->Entries().size() + b->Entries().size() + capture.Entries().size();
    EXPECT_EQ(total, static_cast<std::size_t>(threads * perThread));
    EXPECT_EQ(raised.load(), threads * perThread);
}

} // namespace
