/*
 * Each change is a single atomic operation on `_value`, followed by a `Notify` with the value that
 * very change produced, so concurrent changes each report their own result.
 */
#include "Lumivast.ContentModel/Threading/InterlockedCounter.h"

#include <utility>

namespace Lumivast::ContentModel::Threading {

namespace {

// The value after adding `delta` to `value`, wrapping around as the atomic does.
std::int32_t Wrapped(std::int32_t value, std::int32_t delta) noexcept
{
    // Added as unsigned because signed overflow is undefined: 2147483647 plus 1 gives -2147483648,
    // matching what the atomic stores.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)
                                     + static_cast<std::uint32_t>(delta));
}

} // namespace

InterlockedCounter::InterlockedCounter(Callback callback, std::int32_t initialValue)
    : _value(initialValue)
    , _callback(std::move(callback))
{
}

std::int32_t InterlockedCounter::Increment()
{
    // `fetch_add` returns the value before the addition; loading `_value` again could pick up
    // another thread's change.
    const std::int32_t value = Wrapped(_value.fetch_add(1), 1);
    Notify(value);
    return value;
}

std::int32_t InterlockedCounter::Decrement()
{
    const std::int32_t value = Wrapped(_value.fetch_sub(1), -1);
    Notify(value);
    return value;
}

InterlockedCounter& InterlockedCounter::operator++()
{
    Increment();
    return *this;
}

InterlockedCounter& InterlockedCounter::operator++(int)
{
    Increment();
    return *this;
}

InterlockedCounter& InterlockedCounter::operator--()
{
    Decrement();
    return *this;
}

InterlockedCounter& InterlockedCounter::operator--(int)
{
    Decrement();
    return *this;
}

void InterlockedCounter::Reset()
{
    Exchange(0);
}

void InterlockedCounter::Exchange(std::int32_t value)
{
    // The callback is told even when the value stays the same.
    _value.exchange(value);
    Notify(value);
}

void InterlockedCounter::Notify(std::int32_t value) const
{
    // Calling an empty `std::function` would throw; if the callback itself throws, the change
    // already made stays.
    if (_callback)
        _callback(value);
}

} // namespace Lumivast::ContentModel::Threading
