#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>
#include <utility>
#include <vector>

namespace Lumivast::Common::Linq {

//! A lazy sequence of the items of a source, ordered by one key drawn per item: every
//! enumeration (every begin()) walks the source afresh, draws a key for each item from the key
//! source in source order, and sorts stably by key, so equal keys keep source order. Copies
//! share the key source. The source is held as a view: a container passed by reference must
//! outlive the sequence, one passed as an rvalue is owned by it.
template <std::ranges::view V, typename KeySource>
class KeyOrderedSequence : public std::ranges::view_interface<KeyOrderedSequence<V, KeySource>>
{
public:
    using value_type = std::ranges::range_value_t<V>;

    //! Walks one sorted snapshot of the source.
    class Iterator
    {
    public:
        using value_type = KeyOrderedSequence::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = const value_type&;
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;

        Iterator() = default;

        reference operator*() const { return (*_items)[_index]; }
        const value_type* operator->() const { return &(*_items)[_index]; }
        Iterator& operator++()
        {
            ++_index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator previous = *this;
            ++_index;
            return previous;
        }
        bool operator==(const Iterator& other) const noexcept
        {
            return _items == other._items && _index == other._index;
        }
        bool operator==(std::default_sentinel_t) const noexcept
        {
            return !_items || _index >= _items->size();
        }

    private:
        friend class KeyOrderedSequence;
        explicit Iterator(std::shared_ptr<const std::vector<value_type>> items)
            : _items(std::move(items))
        {
        }

        std::shared_ptr<const std::vector<value_type>> _items;
        std::size_t _index = 0;
    };

    KeyOrderedSequence() = default;
    KeyOrderedSequence(V source, std::shared_ptr<KeySource> keys)
        : _source(std::move(source))
        , _keys(std::move(keys))
    {
    }

    //! Enumerates the source and draws the keys; failures of either surface here.
    Iterator begin()
    {
        std::vector<std::pair<std::int32_t, value_type>> keyed;
        for (auto&& item : _source) {
            const std::int32_t key = (*_keys)();
            keyed.emplace_back(key, std::forward<decltype(item)>(item));
        }
        std::ranges::stable_sort(keyed, {}, &std::pair<std::int32_t, value_type>::first);
        auto items = std::make_shared<std::vector<value_type>>();
        items->reserve(keyed.size());
        for (auto& [key, item] : keyed)
            items->push_back(std::move(item));
        return Iterator(std::move(items));
    }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    V _source;
    std::shared_ptr<KeySource> _keys;
};

} // namespace Lumivast::Common::Linq
