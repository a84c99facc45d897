#pragma once

#include "Lumivast.Common/Threading/Cancellation.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace Lumivast::Common::Types {

//! A lazy sequence of the items of a source view that observes a stop token. Each step fetches
//! the source's next item first: an exhausted source ends the enumeration normally whatever the
//! token says; otherwise a requested stop ends it with OperationCanceledException and the item
//! just fetched is not handed out. Every begin() starts over with a fresh iterator of the
//! source; the source's iterator goes with the sequence's iterator.
template <std::ranges::view V>
class CancelableSequence : public std::ranges::view_interface<CancelableSequence<V>>
{
    using SourceReference = std::ranges::range_reference_t<V>;
    static constexpr bool ByReference = std::is_lvalue_reference_v<SourceReference>;

public:
    using value_type = std::ranges::range_value_t<V>;

    class Iterator
    {
    public:
        using value_type = CancelableSequence::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<ByReference, SourceReference, const value_type&>;
        using iterator_concept = std::input_iterator_tag;

        Iterator() = default;
        Iterator(Iterator&&) = default;
        Iterator& operator=(Iterator&&) = default;

        reference operator*() const { return *_current; }
        Iterator& operator++()
        {
            ++_source;
            Fetch();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const noexcept { return _done; }

    private:
        friend class CancelableSequence;
        Iterator(std::ranges::iterator_t<V> source, std::ranges::sentinel_t<V> end, std::stop_token token)
            : _source(std::move(source))
            , _end(std::move(end))
            , _token(std::move(token))
        {
            Fetch();
        }

        void Fetch()
        {
            if (_source == _end) {
                _done = true;
                _current = {};
                return;
            }
            if constexpr (ByReference)
                _current = std::addressof(*_source);
            else
                _current.emplace(*_source);
            _done = false;
            Threading::ThrowIfCancellationRequested(_token);
        }

        std::ranges::iterator_t<V> _source{};
        std::ranges::sentinel_t<V> _end{};
        std::stop_token _token;
        std::conditional_t<ByReference, std::remove_reference_t<SourceReference>*, std::optional<value_type>>
            _current{};
        bool _done = true;
    };

    CancelableSequence() = default;
    CancelableSequence(V source, std::stop_token token)
        : _source(std::move(source))
        , _token(std::move(token))
    {
    }

    //! Fetches the first item; a failure of the source or the cancellation surfaces here.
    Iterator begin() { return Iterator(std::ranges::begin(_source), std::ranges::end(_source), _token); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    V _source;
    std::stop_token _token;
};

} // namespace Lumivast::Common::Types
