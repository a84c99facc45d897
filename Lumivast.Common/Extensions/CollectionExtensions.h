#pragma once

#include "Lumivast.Common/Linq/detail/SequenceArgument.h"

#include <concepts>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace Lumivast::Common::Extensions {

namespace detail {

template <typename C>
using CollectionOf = std::remove_cvref_t<decltype(Linq::detail::Deref(std::declval<C>(), ""))>;

template <typename C>
using ValueOf = typename CollectionOf<C>::value_type;

// A growable list: appends a whole range at its end in one operation.
template <typename C>
concept GrowableList = requires(C& list, const typename C::value_type* first) {
    list.insert(list.end(), first, first);
    list.push_back(*first);
};

// Adding one item with the collection's own rules: push_back for lists, insert for sets and
// maps (which drops an item already held), append for Qt's lists.
template <typename C, typename T>
void AddOne(C& collection, T&& item)
{
    if constexpr (requires { collection.push_back(std::forward<T>(item)); })
        collection.push_back(std::forward<T>(item));
    else if constexpr (requires { collection.insert(std::forward<T>(item)); })
        collection.insert(std::forward<T>(item));
    else
        collection.append(std::forward<T>(item));
}

template <typename C, typename T>
concept AddableTo = requires(C& collection, T&& item) { AddOne(collection, std::forward<T>(item)); };

// A sequence of items for the collection, as opposed to a single item.
template <typename R, typename C>
concept ContentFor = std::ranges::input_range<std::remove_cvref_t<decltype(Linq::detail::Deref(std::declval<R>(), ""))>>
                     && std::convertible_to<std::ranges::range_reference_t<decltype(Linq::detail::Deref(std::declval<R>(), ""))>,
                                            ValueOf<C>>;

} // namespace detail

//! Filling collections from sequences. The collection and the content are passed by reference
//! or through a pointer-like holder; an empty holder is an ArgumentNullException naming
//! "collection" or "content". The result is the collection argument itself, so calls chain.
class CollectionExtensions
{
public:
    CollectionExtensions() = delete;

    //! Appends `content` to `collection`: at the end in one operation for a growable list,
    //! otherwise item by item in order with the collection's own add (a set drops duplicates).
    template <typename C, typename R>
        requires detail::ContentFor<R, C>
    static C AddRange(C&& collection, R&& content)
    {
        auto& target = Linq::detail::Deref(collection, "collection");
        auto&& source = Linq::detail::Deref(std::forward<R>(content), "content");
        using Target = std::remove_reference_t<decltype(target)>;
        if constexpr (detail::GrowableList<Target> && std::ranges::common_range<decltype(source)>) {
            if (static_cast<const void*>(std::addressof(source)) == static_cast<const void*>(&target)) {
                // A list appended to itself: its iterators would move while it grows.
                const Target copy = target;
                target.insert(target.end(), std::ranges::begin(copy), std::ranges::end(copy));
            } else {
                target.insert(target.end(), std::ranges::begin(source), std::ranges::end(source));
            }
        } else {
            for (auto&& item : source)
                detail::AddOne(target, std::forward<decltype(item)>(item));
        }
        return std::forward<C>(collection);
    }

    //! Adds the given values in argument order, as the sequence form does.
    template <typename C, typename... T>
        requires(sizeof...(T) != 1 || !(detail::ContentFor<T, C> && ...))
                && (std::convertible_to<T, detail::ValueOf<C>> && ...)
    static C AddRange(C&& collection, T&&... values)
    {
        auto& target = Linq::detail::Deref(collection, "collection");
        (detail::AddOne(target, detail::ValueOf<C>(std::forward<T>(values))), ...);
        return std::forward<C>(collection);
    }

    //! Offers each item of `content` in order to `collection`'s TryAdd; an item it refuses is
    //! skipped without notice.
    template <typename C, typename R>
        requires std::ranges::input_range<std::remove_cvref_t<decltype(Linq::detail::Deref(std::declval<R>(), ""))>>
                 && requires(detail::CollectionOf<C>& target,
                             std::ranges::range_reference_t<decltype(Linq::detail::Deref(std::declval<R>(), ""))> item) {
                        { target.TryAdd(item) } -> std::convertible_to<bool>;
                    }
    static C TryAddRange(C&& collection, R&& content)
    {
        auto& target = Linq::detail::Deref(collection, "collection");
        auto&& source = Linq::detail::Deref(std::forward<R>(content), "content");
        for (auto&& item : source)
            (void)target.TryAdd(std::forward<decltype(item)>(item));
        return std::forward<C>(collection);
    }
};

} // namespace Lumivast::Common::Extensions
