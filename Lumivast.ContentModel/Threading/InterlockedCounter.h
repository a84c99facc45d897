#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace Lumivast::ContentModel::Threading {

//! A 32-bit counter changed atomically that tells a callback every new value. The callback runs
//! on the changing thread, outside any lock, so two callbacks may run at once and see values out
//! of order. Not copyable.
class InterlockedCounter
{
public:
    using Callback = std::function<void(std::int32_t)>;

    explicit InterlockedCounter(Callback callback = {}, std::int32_t initialValue = 0);
    InterlockedCounter(const InterlockedCounter&) = delete;
    InterlockedCounter& operator=(const InterlockedCounter&) = delete;

    //! Adds one and returns the new value (after telling the callback).
    std::int32_t Increment();
    //! Subtracts one and returns the new value (after telling the callback).
    std::int32_t Decrement();
    //! Both forms increment and yield the counter itself.
    InterlockedCounter& operator++();
    InterlockedCounter& operator++(int);
    InterlockedCounter& operator--();
    InterlockedCounter& operator--(int);
    //! Sets the value to 0 and tells the callback.
    void Reset();
    //! Sets the value to `value` and tells the callback; for the content model's own loaders.
    void Exchange(std::int32_t value);

    [[nodiscard]] std::int32_t Value() const noexcept { return _value.load(); }
    //! Whether the value is above 0.
    [[nodiscard]] bool HasValue() const noexcept { return Value() > 0; }

private:
    void Notify(std::int32_t value) const;

    std::atomic<std::int32_t> _value;
    const Callback _callback;
};

} // namespace Lumivast::ContentModel::Threading
