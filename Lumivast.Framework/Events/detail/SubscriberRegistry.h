#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Lumivast::Framework::Events::detail {

//! One subscriber: its handler over a type-erased payload, and whether it is still subscribed
//! (a delivery already under way skips a subscriber that left meanwhile).
struct Subscriber
{
    std::uint64_t Id = 0;
    std::function<void(const void* payload)> Handler;
    std::atomic<bool> Active{true};
};

//! The subscribers of every event type of one aggregator. Shared by the aggregator and, weakly,
//! by its subscriptions, so a subscription may outlive the aggregator. Thread-safe.
class SubscriberRegistry
{
public:
    std::uint64_t Add(std::type_index event, std::function<void(const void*)> handler);
    void Remove(std::type_index event, std::uint64_t id);
    //! The subscribers of the event at this moment, in subscription order.
    [[nodiscard]] std::vector<std::shared_ptr<Subscriber>> Snapshot(std::type_index event) const;
    [[nodiscard]] std::size_t Count(std::type_index event) const;

private:
    mutable std::mutex _mutex;
    std::uint64_t _nextId = 1;
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<Subscriber>>> _subscribers;
};

} // namespace Lumivast::Framework::Events::detail
