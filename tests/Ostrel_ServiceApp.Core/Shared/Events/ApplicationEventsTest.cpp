/*
 * Sends the application's events through an EventAggregator and checks that each arrives only
 * where it was subscribed. The event type given to Subscribe and Publish selects the receivers,
 * and the payload is passed to their callbacks. The callbacks write to local variables that are
 * checked right after publishing, so delivery has to be finished when Publish returns.
 */
#include "Ostrel_ServiceApp.Core/Shared/Events/LoginFailedEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/LoginSuccededEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SaveMouldEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectChecklistEntryEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectMouldEvent.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Framework/Events/EventAggregator.h"

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Events;
using Lumivast::Framework::Events::EventAggregator;

// Checked at compile time: an event type that no longer meets the Event concept stops the build.
static_assert(Lumivast::Framework::Events::Event<LoginSuccededEvent>);
static_assert(Lumivast::Framework::Events::Event<LoginFailedEvent>);
static_assert(Lumivast::Framework::Events::Event<SelectMouldEvent>);
static_assert(Lumivast::Framework::Events::Event<SaveMouldEvent>);
static_assert(Lumivast::Framework::Events::Event<SelectChecklistEntryEvent>);

TEST(ApplicationEventsTest, EachEventReachesOnlyItsOwnSubscribersWithItsPayload)
{
    EventAggregator aggregator;
    std::shared_ptr<Lumivast::EntityModel::Synchronization::Models::Database::User::User> signedIn;
    QString failure;
    int mouldEvents = 0;
    // The returned subscriptions are kept in named variables until the end of the test, rather
    // than dropped at once.
    const auto onLogin = aggregator.Subscribe<LoginSuccededEvent>([&](const auto& user) { signedIn = user; });
    const auto onFailure = aggregator.Subscribe<LoginFailedEvent>([&](const LoginError& error) { failure = error.Message; });
    const auto onSelect = aggregator.Subscribe<SelectMouldEvent>([&](const auto&) { ++mouldEvents; });

    const auto user = std::make_shared<Lumivast::EntityModel::Synchronization::Models::Database::User::User>();
    aggregator.Publish<LoginSuccededEvent>(user);
    // The login error is built from a captured exception, and its Message carries the exception's
    // text, here "too slow".
    aggregator.Publish<LoginFailedEvent>(
        LoginError::From(std::make_exception_ptr(Lumivast::Common::System::TimeoutException(QStringLiteral("too slow")))));
    aggregator.Publish<SaveMouldEvent>(nullptr);
    aggregator.Publish<SelectChecklistEntryEvent>(nullptr);

    EXPECT_EQ(signedIn, user);
    EXPECT_EQ(failure, QStringLiteral("too slow"));
    EXPECT_EQ(mouldEvents, 0);
    // Shows that the subscription was live all along, so the earlier count of 0 means the other
    // events were kept apart from it.
    aggregator.Publish<SelectMouldEvent>(nullptr);
    EXPECT_EQ(mouldEvents, 1);
}
