#pragma once

#include "Lumivast.Common/System/ArgumentException.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Lumivast::Common::System {

//! Names one subscription of one event; given back to `Event::Unsubscribe`. A default token names
//! nothing.
struct EventToken
{
    std::uint64_t Id = 0;

    [[nodiscard]] explicit operator bool() const noexcept { return Id != 0; }
    friend bool operator==(EventToken, EventToken) = default;
};

//! Ends a subscription when it goes out of scope, unless released. It holds the event weakly, so
//! it may outlive the event it came from. Move-only.
class EventSubscription
{
public:
    EventSubscription() noexcept = default;
    explicit EventSubscription(std::function<void()> unsubscribe) noexcept
        : _unsubscribe(std::move(unsubscribe))
    {
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    EventSubscription(EventSubscription&& other) noexcept
        : _unsubscribe(std::exchange(other._unsubscribe, nullptr))
    {
    }
    EventSubscription& operator=(EventSubscription&& other) noexcept
    {
        if (this != &other) {
            Unsubscribe();
            _unsubscribe = std::exchange(other._unsubscribe, nullptr);
        }
        return *this;
    }
    ~EventSubscription() { Unsubscribe(); }

    //! Ends the subscription now; later calls do nothing.
    void Unsubscribe() noexcept
    {
        if (auto unsubscribe = std::exchange(_unsubscribe, nullptr)) {
            try {
                unsubscribe();
            } catch (...) {
                // Only an allocation of the copied list can fail; the subscriber then stays,
                // which a destructor cannot report.
            }
        }
    }
    //! Keeps the subscription for the life of the event.
    void Release() noexcept { _unsubscribe = nullptr; }
    [[nodiscard]] bool IsActive() const noexcept { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

//! An event of a plain class or template: a list of handlers called in subscription order.
//! The list is copy-on-write and swapped in by compare-and-swap, so subscribing, unsubscribing
//! and raising are safe from any thread and never block each other; a raise calls the handlers
//! of the list it saw when it began. A handler that throws stops the raise, and the failure
//! reaches the raiser. Handlers run on the raising thread.
template <typename... Args>
class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    //! Adds `handler` at the end of the list. Throws ArgumentNullException("handler") for an
    //! empty function.
    [[nodiscard]] EventToken Subscribe(Handler handler)
    {
        if (!handler)
            throw ArgumentNullException(QStringLiteral("handler"));
        const EventToken token{_state->nextId.fetch_add(1, std::memory_order_relaxed)};
        auto subscriber = std::make_shared<const Subscriber>(token, std::move(handler));
        Update(*_state, [&subscriber](List& list) {
            list.push_back(subscriber);
            return true;
        });
        return token;
    }

    //! As `Subscribe`, with a handle that unsubscribes when it goes out of scope.
    [[nodiscard]] EventSubscription SubscribeScoped(Handler handler)
    {
        const EventToken token = Subscribe(std::move(handler));
        return EventSubscription([weak = std::weak_ptr<State>(_state), token] {
            if (const auto state = weak.lock())
                Remove(*state, token);
        });
    }

    //! Removes the subscription; false when the token names none of this event's.
    bool Unsubscribe(EventToken token) { return Remove(*_state, token); }

    //! Calls every handler of the current list with `args`, in subscription order.
    void Raise(Args... args) const
    {
        const std::shared_ptr<const List> list = _state->list.load(std::memory_order_acquire);
        for (const auto& subscriber : *list)
            subscriber->handler(args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    [[nodiscard]] bool HasSubscribers() const noexcept
    {
        return !_state->list.load(std::memory_order_acquire)->empty();
    }
    [[nodiscard]] std::size_t SubscriberCount() const noexcept
    {
        return _state->list.load(std::memory_order_acquire)->size();
    }

private:
    struct Subscriber
    {
        Subscriber(EventToken t, Handler h)
            : token(t)
            , handler(std::move(h))
        {
        }
        EventToken token;
        Handler handler;
    };
    // Subscribers are shared between the list versions, so a copy costs pointers, not handlers.
    using List = std::vector<std::shared_ptr<const Subscriber>>;

    struct State
    {
        std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};
        std::atomic<std::uint64_t> nextId{1};
    };

    // Applies `change` to a copy of the current list and swaps the copy in, retrying when
    // another thread swapped first. `change` answers whether it changed anything.
    template <typename Change>
    static bool Update(State& state, Change change)
    {
        std::shared_ptr<const List> current = state.list.load(std::memory_order_acquire);
        for (;;) {
            auto next = std::make_shared<List>(*current);
            if (!change(*next))
                return false;
            std::shared_ptr<const List> replacement = std::move(next);
            if (state.list.compare_exchange_weak(current, replacement, std::memory_order_acq_rel,
                                                 std::memory_order_acquire))
                return true;
        }
    }

    static bool Remove(State& state, EventToken token)
    {
        if (!token)
            return false;
        return Update(state, [token](List& list) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if ((*it)->token == token) {
                    list.erase(it);
                    return true;
                }
            }
            return false;
        });
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
};

} // namespace Lumivast::Common::System
