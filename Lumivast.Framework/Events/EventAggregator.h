#pragma once

#include "Lumivast.Framework/Events/EventSubscription.h"
#include "Lumivast.Framework/Events/detail/SubscriberRegistry.h"

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Lumivast::Framework::Events {

//! An event type: a tag type that names its payload, e.g.
//!
//!     struct AuthenticationChangedEvent { using Payload = std::shared_ptr<const Authentication>; };
template <typename E>
concept Event = requires { typename E::Payload; };

//! The application framework's event aggregator: layers announce events by type and payload,
//! and whoever is interested subscribes to the type, without either knowing the other.
//!
//! `Subscribe<E>` gives an EventSubscription; the handler stays subscribed while it lives. The
//! aggregator keeps only the handler: nothing of the subscriber is kept alive (the form with a
//! weak pointer calls a member only while its object lives). `Publish<E>` delivers synchronously
//! on the publisher's thread, in subscription order, to the subscribers of that moment (a copy of
//! the list, so handlers may subscribe and unsubscribe meanwhile); a handler that throws is logged
//! and the others still get the event. Subscribe, unsubscribe and publish from any thread; a
//! subscriber that lives on another thread posts to it.
class EventAggregator
{
public:
    EventAggregator() = default;
    EventAggregator(const EventAggregator&) = delete;
    EventAggregator& operator=(const EventAggregator&) = delete;

    template <Event E, typename Handler>
        requires std::invocable<Handler&, const typename E::Payload&>
    [[nodiscard]] EventSubscription Subscribe(Handler handler)
    {
        using Payload = typename E::Payload;
        auto erased = [handler = std::move(handler)](const void* payload) mutable {
            std::invoke(handler, *static_cast<const Payload*>(payload));
        };
        const std::type_index event(typeid(E));
        const std::uint64_t id = _registry->Add(event, std::move(erased));
        return EventSubscription(_registry, event, id);
    }

    //! Calls the member on the subscriber while it lives; once it is gone, the event passes it by.
    template <Event E, typename S>
    [[nodiscard]] EventSubscription Subscribe(std::weak_ptr<S> subscriber, void (S::*method)(const typename E::Payload&))
    {
        return Subscribe<E>([subscriber = std::move(subscriber), method](const typename E::Payload& payload) {
            if (const auto alive = subscriber.lock())
                ((*alive).*method)(payload);
        });
    }

    template <Event E>
    void Publish(const typename E::Payload& payload) const
    {
        Deliver(std::type_index(typeid(E)), &payload, typeid(E));
    }
    //! The form for events whose payload carries nothing (a default-made payload).
    template <Event E>
        requires std::default_initializable<typename E::Payload>
    void Publish() const
    {
        const typename E::Payload payload{};
        Publish<E>(payload);
    }

    //! The number of handlers subscribed to E now.
    template <Event E>
    [[nodiscard]] std::size_t SubscriberCount() const
    {
        return _registry->Count(std::type_index(typeid(E)));
    }

private:
    void Deliver(std::type_index event, const void* payload, const std::type_info& eventType) const;

    std::shared_ptr<detail::SubscriberRegistry> _registry = std::make_shared<detail::SubscriberRegistry>();
};

} // namespace Lumivast::Framework::Events
