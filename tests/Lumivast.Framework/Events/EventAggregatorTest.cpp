/*
 * Tests an aggregator that hands a published payload to the handlers subscribed for that event
 * type. An event is a tag struct whose Payload names what its handlers receive. Subscribe returns
 * an object that keeps the handler connected for as long as it lives, so the tests hold on to it
 * even where they never call it. They record what the handlers saw and compare it right after
 * Publish, which relies on delivery being finished by then.
 */
#include "Lumivast.Framework/Events/EventAggregator.h"

#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Lumivast::Framework::Events {

namespace {

struct TextEvent
{
    using Payload = QString;
};
struct OtherEvent
{
    using Payload = int;
};
struct SignalEvent
{
    // An empty payload allows Publish without an argument, though the handler still takes one.
    struct Payload
    {
    };
};

struct Listener
{
    std::vector<QString> Seen;
    void OnText(const QString& text) { Seen.push_back(text); }
};

} // namespace

TEST(EventAggregatorTest, DeliversByTypeInOrderWhileSubscribed)
{
    EventAggregator events;
    std::vector<QString> seen;
    auto first = events.Subscribe<TextEvent>([&](const QString& text) { seen.push_back("1:" + text); });
    auto second = events.Subscribe<TextEvent>([&](const QString& text) { seen.push_back("2:" + text); });
    int others = 0;
    auto other = events.Subscribe<OtherEvent>([&](int value) { others += value; });
    int pings = 0;
    auto signal = events.Subscribe<SignalEvent>([&](const SignalEvent::Payload&) { ++pings; });

    events.Publish<TextEvent>(QStringLiteral("a"));
    events.Publish<OtherEvent>(5);
    events.Publish<SignalEvent>();
    EXPECT_EQ(seen, (std::vector<QString>{"1:a", "2:a"}));
    EXPECT_EQ(others, 5);
    EXPECT_EQ(pings, 1);

    first.Unsubscribe();
    // Ending a subscription twice must have no further effect.
    first.Unsubscribe();
    {
        // Moving hands the connection over: second counts as unsubscribed, yet its handler still
        // gets "b". When moved leaves the block the handler goes with it, so "c" reaches nobody
        // and the count falls to 0.
        EventSubscription moved = std::move(second);
        EXPECT_FALSE(second.IsSubscribed());
        events.Publish<TextEvent>(QStringLiteral("b"));
    }
    events.Publish<TextEvent>(QStringLiteral("c"));
    EXPECT_EQ(seen, (std::vector<QString>{"1:a", "2:a", "2:b"}));
    EXPECT_EQ(events.SubscriberCount<TextEvent>(), 0u);
    EXPECT_EQ(events.SubscriberCount<OtherEvent>(), 1u);
}

TEST(EventAggregatorTest, KeepsNoSubscriberAlive)
{
    EventAggregator events;
    auto listener = std::make_shared<Listener>();
    const std::weak_ptr<Listener> watch = listener;
    auto subscription = events.Subscribe<TextEvent>(std::weak_ptr<Listener>(listener), &Listener::OnText);
    events.Publish<TextEvent>(QStringLiteral("x"));
    EXPECT_EQ(listener->Seen.size(), 1u);
    listener.reset();
    // The test held the only strong reference, so neither the aggregator nor the subscription may
    // have kept one.
    EXPECT_TRUE(watch.expired());
    events.Publish<TextEvent>(QStringLiteral("y")); // passes the dead subscriber by

    // A subscription outliving its aggregator ends quietly.
    std::optional<EventAggregator> shortLived(std::in_place);
    auto late = shortLived->Subscribe<OtherEvent>([](int) {});
    shortLived.reset();
    late.Unsubscribe();
    EXPECT_FALSE(late.IsSubscribed());
}

TEST(EventAggregatorTest, AThrowingHandlerIsLoggedAndTheOthersStillRun)
{
    // The target is set through static functions and outlives this test, so the former one is put
    // back before the checks, where a failing ASSERT would return early.
    const auto previous = Common::Debugging::Logger::Target();
    const auto log = std::make_shared<Common::Debugging::Log::InMemoryLogTarget>();
    Common::Debugging::Logger::SetTarget(log);

    EventAggregator events;
    int after = 0;
    // Subscribed first, so after can reach 1 only if delivery goes on past the exception.
    auto failing = events.Subscribe<OtherEvent>([](int) { throw std::runtime_error("handler broke"); });
    auto counting = events.Subscribe<OtherEvent>([&](int) { ++after; });
    EXPECT_NO_THROW(events.Publish<OtherEvent>(1));
    Common::Debugging::Logger::SetTarget(previous);

    EXPECT_EQ(after, 1);
    const auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries.front().Message.contains(QStringLiteral("handler broke")));
    EXPECT_EQ(entries.front().Severity, Common::Debugging::Severity::Error);
}

TEST(EventAggregatorTest, HandlersMayChangeTheSubscriptionsWhileADeliveryRuns)
{
    EventAggregator events;
    std::vector<QString> seen;
    EventSubscription second;
    EventSubscription added;
    auto first = events.Subscribe<TextEvent>([&](const QString& text) {
        seen.push_back("1:" + text);
        second.Unsubscribe(); // skipped in this very delivery
        // Without this guard the second event would subscribe again and replace the live
        // subscription.
        if (!added.IsSubscribed())
            added = events.Subscribe<TextEvent>([&](const QString& t) { seen.push_back("3:" + t); });
    });
    second = events.Subscribe<TextEvent>([&](const QString& text) { seen.push_back("2:" + text); });

    events.Publish<TextEvent>(QStringLiteral("a")); // the copy of the list does not hold the new one
    events.Publish<TextEvent>(QStringLiteral("b"));
    // "a" runs handler 1, which drops handler 2 and adds handler 3 too late for this round; "b"
    // then runs 1 and 3.
    EXPECT_EQ(seen, (std::vector<QString>{"1:a", "1:b", "3:b"}));
}

TEST(EventAggregatorTest, PublishesFromAnyThreadOnThatThread)
{
    EventAggregator events;
    std::thread::id deliveredOn;
    auto subscription = events.Subscribe<OtherEvent>([&](int) { deliveredOn = std::this_thread::get_id(); });
    std::thread::id publisher;
    std::thread worker([&] {
        publisher = std::this_thread::get_id();
        events.Publish<OtherEvent>(1);
    });
    // Joining orders the worker's writes before the reads below, so the two ids need no lock.
    worker.join();
    EXPECT_EQ(deliveredOn, publisher);
}

} // namespace Lumivast::Framework::Events
