#pragma once

#include "Lumivast.Common/System/Exceptions.h"

#include <QHash>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Lumivast::Common::Collection {

//! A dictionary that enumerates its entries in the order they were first added; assigning to an
//! existing key keeps its place. Lookups go through a hash index, so they cost O(1) however
//! large the map grows. References to entries stay valid until that entry is erased (the
//! entries live in a linked list). Not synchronised: one writer at a time, as with std::map.
template <typename K, typename V, typename Hash = std::hash<K>, typename Equal = std::equal_to<K>>
class OrderedMap
{
    using Entries = std::list<std::pair<const K, V>>;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using size_type = std::size_t;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    OrderedMap() = default;
    //! Throws ArgumentException when a key appears twice.
    OrderedMap(std::initializer_list<value_type> entries)
    {
        for (const auto& entry : entries)
            Add(entry.first, entry.second);
    }
    OrderedMap(const OrderedMap& other) : _entries(other._entries) { Reindex(); }
    OrderedMap(OrderedMap&& other) noexcept = default;
    OrderedMap& operator=(const OrderedMap& other)
    {
        if (this != &other) {
            OrderedMap copy(other);
            swap(copy);
        }
        return *this;
    }
    OrderedMap& operator=(OrderedMap&& other) noexcept = default;
    ~OrderedMap() = default;

    void swap(OrderedMap& other) noexcept
    {
        _entries.swap(other._entries);
        _index.swap(other._index);
    }

    //! Appends the entry when the key is new and returns true; an existing key keeps its value.
    bool TryAdd(const K& key, V value)
    {
        if (_index.find(key) != _index.end())
            return false;
        Append(key, std::move(value));
        return true;
    }

    //! Appends the entry; throws ArgumentException when the key is present.
    V& Add(const K& key, V value)
    {
        if (_index.find(key) != _index.end())
            throw System::ArgumentException(
                QStringLiteral("An item with the same key has already been added."),
                QStringLiteral("key"));
        return Append(key, std::move(value))->second;
    }

    //! Replaces the value of an existing key in its place, or appends a new entry.
    V& InsertOrAssign(const K& key, V value)
    {
        if (const auto found = _index.find(key); found != _index.end()) {
            found->second->second = std::move(value);
            return found->second->second;
        }
        return Append(key, std::move(value))->second;
    }

    //! The value of the key; a missing key is appended with a default value.
    V& operator[](const K& key)
    {
        if (const auto found = _index.find(key); found != _index.end())
            return found->second->second;
        return Append(key, V())->second;
    }

    [[nodiscard]] iterator Find(const K& key)
    {
        const auto found = _index.find(key);
        return found == _index.end() ? _entries.end() : found->second;
    }
    [[nodiscard]] const_iterator Find(const K& key) const
    {
        const auto found = _index.find(key);
        return found == _index.end() ? _entries.cend() : const_iterator(found->second);
    }
    [[nodiscard]] bool Contains(const K& key) const { return _index.find(key) != _index.end(); }

    //! The value of the key, or null when it is missing.
    [[nodiscard]] V* TryGet(const K& key)
    {
        const auto found = _index.find(key);
        return found == _index.end() ? nullptr : &found->second->second;
    }
    [[nodiscard]] const V* TryGet(const K& key) const
    {
        const auto found = _index.find(key);
        return found == _index.end() ? nullptr : &found->second->second;
    }

    //! The value of the key; throws KeyNotFoundException when it is missing.
    [[nodiscard]] V& At(const K& key)
    {
        if (V* value = TryGet(key))
            return *value;
        throw System::KeyNotFoundException();
    }
    [[nodiscard]] const V& At(const K& key) const
    {
        if (const V* value = TryGet(key))
            return *value;
        throw System::KeyNotFoundException();
    }

    //! A copy of the key's value, or defaultValue when it is missing.
    [[nodiscard]] V Value(const K& key, const V& defaultValue = V()) const
    {
        const V* value = TryGet(key);
        return value ? *value : defaultValue;
    }

    //! Removes the key's entry; returns whether there was one.
    bool Erase(const K& key)
    {
        const auto found = _index.find(key);
        if (found == _index.end())
            return false;
        const auto entry = found->second;
        _index.erase(found);
        _entries.erase(entry);
        return true;
    }
    //! Removes the entry at position; returns the position after it.
    iterator Erase(const_iterator position)
    {
        _index.erase(position->first);
        return _entries.erase(position);
    }

    void Clear() noexcept
    {
        _index.clear();
        _entries.clear();
    }

    [[nodiscard]] size_type Size() const noexcept { return _entries.size(); }
    [[nodiscard]] bool IsEmpty() const noexcept { return _entries.empty(); }

    //! The keys in insertion order.
    [[nodiscard]] std::vector<K> Keys() const
    {
        std::vector<K> keys;
        keys.reserve(_entries.size());
        for (const auto& entry : _entries)
            keys.push_back(entry.first);
        return keys;
    }
    //! The values in insertion order.
    [[nodiscard]] std::vector<V> Values() const
    {
        std::vector<V> values;
        values.reserve(_entries.size());
        for (const auto& entry : _entries)
            values.push_back(entry.second);
        return values;
    }

    [[nodiscard]] iterator begin() noexcept { return _entries.begin(); }
    [[nodiscard]] iterator end() noexcept { return _entries.end(); }
    [[nodiscard]] const_iterator begin() const noexcept { return _entries.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return _entries.end(); }
    [[nodiscard]] const_iterator cbegin() const noexcept { return _entries.cbegin(); }
    [[nodiscard]] const_iterator cend() const noexcept { return _entries.cend(); }

    //! Equal when both hold the same entries in the same order.
    [[nodiscard]] friend bool operator==(const OrderedMap& left, const OrderedMap& right)
    {
        return left._entries == right._entries;
    }

private:
    iterator Append(const K& key, V value)
    {
        const auto entry = _entries.emplace(_entries.end(), key, std::move(value));
        try {
            _index.emplace(key, entry);
        } catch (...) {
            _entries.erase(entry);
            throw;
        }
        return entry;
    }

    void Reindex()
    {
        _index.clear();
        _index.reserve(_entries.size());
        for (auto entry = _entries.begin(); entry != _entries.end(); ++entry)
            _index.emplace(entry->first, entry);
    }

    Entries _entries;
    std::unordered_map<K, iterator, Hash, Equal> _index;
};

} // namespace Lumivast::Common::Collection
