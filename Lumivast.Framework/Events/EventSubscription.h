#pragma once

#include "Lumivast.Framework/Events/detail/SubscriberRegistry.h"

#include <cstdint>
#include <memory>
#include <typeindex>

namespace Lumivast::Framework::Events {

//! The handle of one subscription: the handler stays subscribed while the handle lives and is
//! removed when it is destroyed, moved over or unsubscribed. Move-only. Holds the aggregator
//! weakly, so it may outlive it. Thread-safe as the aggregator is; one handle is used by one
//! owner.
class EventSubscription
{
public:
    //! Subscribed to nothing.
    EventSubscription() noexcept = default;
    ~EventSubscription() { Unsubscribe(); }

    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    EventSubscription(EventSubscription&& other) noexcept;
    EventSubscription& operator=(EventSubscription&& other) noexcept;

    //! Removes the handler; from then on it gets no event, also none of a delivery under way
    //! that has not reached it yet. A second call does nothing.
    void Unsubscribe() noexcept;
    [[nodiscard]] bool IsSubscribed() const noexcept { return _id != 0; }

private:
    friend class EventAggregator;
    EventSubscription(std::weak_ptr<detail::SubscriberRegistry> registry, std::type_index event, std::uint64_t id) noexcept
        : _registry(std::move(registry))
        , _event(event)
        , _id(id)
    {
    }

    std::weak_ptr<detail::SubscriberRegistry> _registry;
    std::type_index _event = std::type_index(typeid(void));
    std::uint64_t _id = 0;
};

} // namespace Lumivast::Framework::Events
