/*
 * Runs Event through subscribing, raising and unsubscribing, with handlers that record each call
 * in captured locals for the test to compare. Subscribe hands back a token that the caller must
 * use for removal, while SubscribeScoped ties removal to the lifetime of an object. The
 * single-threaded cases cover call order, changes to the list during a raise, exceptions and
 * lifetimes. The last one subscribes from several threads while another keeps raising.
 */
#include "Lumivast.Common/System/Event.h"

#include <gtest/gtest.h>

#include <thread>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::Event;
using Lumivast::Common::System::EventSubscription;
using Lumivast::Common::System::EventToken;

namespace {

TEST(Event, CallsHandlersInSubscriptionOrderUntilEachIsUnsubscribed)
{
    Event<const QString&, int> event;
    std::vector<QString> calls;
    const auto a = event.Subscribe([&](const QString& s, int n) { calls.push_back("a" + s + QString::number(n)); });
    const auto b = event.Subscribe([&](const QString& s, int n) { calls.push_back("b" + s + QString::number(n)); });
    const auto c = event.Subscribe([&](const QString& s, int n) { calls.push_back("c" + s + QString::number(n)); });

    event.Raise(QStringLiteral("x"), 1);
    EXPECT_TRUE(event.Unsubscribe(b));
    // A token works once: removing it again returns false, as does a default-constructed token,
    // and neither attempt may disturb a or c.
    EXPECT_FALSE(event.Unsubscribe(b));
    EXPECT_FALSE(event.Unsubscribe(EventToken{}));
    event(QStringLiteral("y"), 2);

    EXPECT_EQ(calls, (std::vector<QString>{"ax1", "bx1", "cx1", "ay2", "cy2"}));
    EXPECT_EQ(event.SubscriberCount(), 2u);
    EXPECT_TRUE(event.Unsubscribe(a));
    EXPECT_TRUE(event.Unsubscribe(c));
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(Event, ARaiseUsesTheListAsItWasWhenTheRaiseBegan)
{
    Event<> event;
    std::vector<std::string> calls;
    // Both tokens are declared before the first handler, which captures them by reference and
    // reads them only during a raise, when second has been filled in.
    EventToken second;
    EventToken added;
    (void)event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);
        // Without this check the second raise would subscribe another copy.
        if (!added)
            added = event.Subscribe([&] { calls.push_back("added"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });

    event.Raise();
    // The first handler has already removed second and subscribed added, but this raise still
    // walks its starting list. Only the next raise sees both changes.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, AThrowingHandlerStopsTheRaiseAndReachesTheRaiser)
{
    Event<> event;
    bool laterCalled = false;
    (void)event.Subscribe([] { throw std::runtime_error("boom"); });
    (void)event.Subscribe([&] { laterCalled = true; });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_FALSE(laterCalled);
}

TEST(Event, EmptyHandlerIsRefused)
{
    Event<int> event;
    try {
        (void)event.Subscribe({});
        FAIL() << "no exception";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("handler"));
    }
}

TEST(Event, ScopedSubscriptionEndsWithItsScopeAndMayOutliveTheEvent)
{
    int calls = 0;
    // Declared outside the inner block so that the event is destroyed first.
    EventSubscription outliving;
    {
        Event<> event;
        {
            auto scoped = event.SubscribeScoped([&] { ++calls; });
            EXPECT_TRUE(scoped.IsActive());
            event.Raise();
        }
        event.Raise();
        EXPECT_EQ(calls, 1);

        auto released = event.SubscribeScoped([&] { ++calls; });
        released.Release();
        outliving = event.SubscribeScoped([&] { ++calls; });
        event.Raise();
        // One call came from the scoped handler, then one each from the released and outliving
        // ones: 1 + 2 = 3. Release leaves its handler subscribed with no object to end it.
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(event.SubscriberCount(), 2u);

        EventSubscription moved = std::move(outliving);
        // Moving out and back must carry the subscription along, neither ending nor doubling it,
        // so the count stays 2.
        outliving = std::move(moved);
        EXPECT_EQ(event.SubscriberCount(), 2u);
    }
    outliving.Unsubscribe(); // the event is gone: nothing to do, nothing to crash
    EXPECT_FALSE(outliving.IsActive());
}

TEST(Event, ConcurrentSubscribersAreNeitherLostNorDoubledWhileRaising)
{
    Event<> event;
    std::atomic<int> permanentCalls{0};
    const auto permanent = event.Subscribe([&] { ++permanentCalls; });

    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::atomic<bool> done{false};
    std::atomic<int> raises{0};
    std::thread raiser([&] {
        while (!done.load()) {
            event.Raise();
            ++raises;
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Each worker removes only its own tokens, so the 4 * 200 temporary subscriptions cancel
        // out and just the permanent one remains.
        workers.emplace_back([&event] {
            std::vector<EventToken> tokens;
            for (int i = 0; i < perThread; ++i)
                tokens.push_back(event.Subscribe([] {}));
            for (const auto token : tokens)
                EXPECT_TRUE(event.Unsubscribe(token));
        });
    }
    for (auto& worker : workers)
        worker.join();
    done = true;
    raiser.join();

    EXPECT_EQ(event.SubscriberCount(), 1u);
    // Both counters are final once the raiser is joined. They match because the permanent handler
    // must run exactly once per raise, however the list changes meanwhile.
    EXPECT_EQ(permanentCalls.load(), raises.load());
    EXPECT_TRUE(event.Unsubscribe(permanent));
}

} // namespace
