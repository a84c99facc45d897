/*
 * Ties a handler's registration to one handle, where an id of 0 marks a handle that owns nothing.
 */
#include "Lumivast.Framework/Events/EventSubscription.h"

#include <utility>

namespace Lumivast::Framework::Events {

// Zeroing the source's id keeps its destructor from removing the handler that now belongs to this
// handle.
EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : _registry(std::move(other._registry))
    , _event(other._event)
    , _id(std::exchange(other._id, 0))
{
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept
{
    if (this != &other) {
        // The old handler must go first, since overwriting the id would leave it registered with
        // no handle to remove it.
        Unsubscribe();
        _registry = std::move(other._registry);
        _event = other._event;
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void EventSubscription::Unsubscribe() noexcept
{
    if (_id == 0)
        return;
    // The lock yields null once the aggregator is gone, and then there is nothing to remove.
    if (const auto registry = _registry.lock()) {
        try {
            registry->Remove(_event, _id);
        } catch (...) {
            // Removing never allocates; nothing a destructor could report.
        }
    }
    _id = 0;
    _registry.reset();
}

} // namespace Lumivast::Framework::Events
