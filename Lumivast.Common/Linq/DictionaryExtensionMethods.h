#pragma once

#include "Lumivast.Common/Linq/detail/SequenceArgument.h"

#include <type_traits>
#include <utility>

namespace Lumivast::Common::Linq {

namespace detail {

template <typename D>
using DictionaryOf = std::remove_cvref_t<decltype(*AddressOf(std::declval<const D&>()))>;

// Calls `visit(key, value)` for each entry: std maps yield pairs, Qt's maps key/value ranges.
template <typename Map, typename Visit>
void ForEachEntry(const Map& map, Visit&& visit)
{
    if constexpr (requires { map.keyValueBegin(); }) {
        for (auto it = map.keyValueBegin(); it != map.keyValueEnd(); ++it)
            visit((*it).first, (*it).second);
    } else {
        for (const auto& [key, value] : map)
            visit(key, value);
    }
}

// Adds the entry unless the map holds its key already.
template <typename Map, typename K, typename V>
void AddIfAbsent(Map& map, const K& key, const V& value)
{
    if constexpr (requires { map.try_emplace(key, value); }) {
        map.try_emplace(key, value);
    } else {
        if (!map.contains(key))
            map.insert(key, value);
    }
}

} // namespace detail

//! Merging dictionaries (std::map, std::unordered_map, QMap, QHash) passed by reference or
//! through pointer-like holders.
class DictionaryExtensionMethods
{
public:
    DictionaryExtensionMethods() = delete;

    //! No dictionary at all: a new, empty dictionary of type `D`.
    template <typename D>
    [[nodiscard]] static D Merge()
    {
        return D();
    }

    //! A new dictionary (of the first argument's type) with every key of the given ones; the
    //! first dictionary in argument order that holds a key decides its value, so a main
    //! dictionary passed first wins. Absent (null) dictionaries are skipped; the inputs are not
    //! changed.
    template <typename D, typename... Ds>
    [[nodiscard]] static detail::DictionaryOf<D> Merge(const D& mainDictionary, const Ds&... dictionaries)
    {
        detail::DictionaryOf<D> result;
        const auto add = [&result](const auto& dictionary) {
            if (const auto* map = detail::AddressOf(dictionary))
                detail::ForEachEntry(*map, [&result](const auto& key, const auto& value) {
                    detail::AddIfAbsent(result, key, value);
                });
        };
        add(mainDictionary);
        (add(dictionaries), ...);
        return result;
    }
};

} // namespace Lumivast::Common::Linq
