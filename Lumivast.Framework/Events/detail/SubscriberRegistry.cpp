/*
 * Keeps a list of subscribers for each event type behind one mutex. Add appends to a list, Remove
 * takes out by id, and Snapshot copies the list so that callers can iterate without the lock.
 */
#include "Lumivast.Framework/Events/detail/SubscriberRegistry.h"

#include <algorithm>

namespace Lumivast::Framework::Events::detail {

std::uint64_t SubscriberRegistry::Add(std::type_index event, std::function<void(const void*)> handler)
{
    auto subscriber = std::make_shared<Subscriber>();
    subscriber->Handler = std::move(handler);
    const std::scoped_lock lock(_mutex);
    // The counter is shared by all event types: the first Add returns 1 and the next 2, whatever
    // their events. 0 is left free for an empty EventSubscription.
    subscriber->Id = _nextId++;
    _subscribers[event].push_back(subscriber);
    return subscriber->Id;
}

void SubscriberRegistry::Remove(std::type_index event, std::uint64_t id)
{
    const std::scoped_lock lock(_mutex);
    const auto it = _subscribers.find(event);
    if (it == _subscribers.end())
        return;
    auto& list = it->second;
    const auto found = std::find_if(list.begin(), list.end(), [id](const auto& subscriber) { return subscriber->Id == id; });
    if (found == list.end())
        return;
    (*found)->Active.store(false);
    // Snapshots may still hold this subscriber, so its Active flag is cleared as well as its entry
    // erased.
    list.erase(found);
    if (list.empty())
        _subscribers.erase(it);
}

// The copied pointers share the Subscriber objects, which is how a later Remove reaches a delivery
// under way.
std::vector<std::shared_ptr<Subscriber>> SubscriberRegistry::Snapshot(std::type_index event) const
{
    const std::scoped_lock lock(_mutex);
    const auto it = _subscribers.find(event);
    return it == _subscribers.end() ? std::vector<std::shared_ptr<Subscriber>>() : it->second;
}

std::size_t SubscriberRegistry::Count(std::type_index event) const
{
    const std::scoped_lock lock(_mutex);
    const auto it = _subscribers.find(event);
    return it == _subscribers.end() ? 0 : it->second.size();
}

} // namespace Lumivast::Framework::Events::detail
