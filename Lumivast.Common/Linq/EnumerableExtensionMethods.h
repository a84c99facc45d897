#pragma once

#include "Lumivast.Common/Linq/KeyOrderedSequence.h"
#include "Lumivast.Common/Linq/detail/SequenceArgument.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QList>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <ranges>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Lumivast::Common::Linq {

namespace detail {

template <typename R>
using SequenceOf = std::remove_cvref_t<decltype(Deref(std::declval<R>(), ""))>;

//! A range, or a holder of one.
template <typename R>
concept Sequence = std::ranges::input_range<SequenceOf<R>>;

template <Sequence R>
using ItemOf = std::ranges::range_value_t<SequenceOf<R>>;

// A view that shares the ownership of its range.
template <std::ranges::range T>
class SharedView : public std::ranges::view_interface<SharedView<T>>
{
public:
    SharedView() = default;
    explicit SharedView(std::shared_ptr<T> range)
        : _range(std::move(range))
    {
    }
    auto begin() const { return std::ranges::begin(*_range); }
    auto end() const { return std::ranges::end(*_range); }

private:
    std::shared_ptr<T> _range;
};

template <typename T>
struct IsSharedPtr : std::false_type
{
};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
};

// The view a lazy result keeps of its source: a container held through a std::shared_ptr stays
// alive with the view, an rvalue is owned by it, and a container passed by reference or raw
// pointer must be kept alive by the caller.
template <typename R>
auto KeepSource(R&& source, const char* name)
{
    using Holder = std::remove_cvref_t<R>;
    if constexpr (IsSharedPtr<Holder>::value) {
        (void)Deref(source, name);
        return SharedView<typename Holder::element_type>(source);
    } else if constexpr (PointerLike<Holder>) {
        return std::views::all(Deref(source, name));
    } else {
        return std::views::all(std::forward<R>(source));
    }
}

// Keys from a random generator, as non-negative 32-bit numbers.
template <std::uniform_random_bit_generator G>
struct RandomKeys
{
    std::shared_ptr<G> generator;
    std::uniform_int_distribution<std::int32_t> distribution{0, std::numeric_limits<std::int32_t>::max() - 1};

    std::int32_t operator()() { return distribution(*generator); }
};

// Keys from given values: value i mod n for the i-th key drawn since Shuffle was called.
struct GivenKeys
{
    std::vector<std::int32_t> values;
    std::uint64_t drawn = 0;

    std::int32_t operator()()
    {
        if (values.empty())
            throw System::ArgumentException(QStringLiteral("There are no random values to order by."),
                                            QStringLiteral("randomValues"));
        return values[drawn++ % values.size()];
    }
};

} // namespace detail

//! Operations on sequences: ranges passed by reference or as rvalues, or through a pointer-like
//! holder, whose emptiness is an ArgumentNullException naming the argument. Results are new
//! std::vectors unless an operation says otherwise; Shuffle is lazy.
class EnumerableExtensionMethods
{
public:
    EnumerableExtensionMethods() = delete;

    //! A new hash set of the distinct items (std::unordered_set unless another set template is
    //! named, e.g. ToSet<QSet>(items)).
    template <template <typename...> class Set = std::unordered_set, detail::Sequence R>
    [[nodiscard]] static auto ToSet(R&& source)
    {
        auto&& items = detail::Deref(std::forward<R>(source), "source");
        Set<detail::ItemOf<R>> set;
        for (auto&& item : items)
            set.insert(std::forward<decltype(item)>(item));
        return set;
    }

    //! No sequence: an empty list.
    template <typename T>
    [[nodiscard]] static std::vector<T> UnionAll()
    {
        return {};
    }
    //! One sequence: that very sequence (the same object for an lvalue), not a copy.
    template <detail::Sequence R>
    [[nodiscard]] static R UnionAll(R&& enumerable)
    {
        return std::forward<R>(enumerable);
    }
    //! Two or more: a new list of the first sequence's items followed by each further sequence's
    //! in argument order, duplicates kept.
    template <detail::Sequence R1, detail::Sequence R2, detail::Sequence... Rs>
    [[nodiscard]] static std::vector<detail::ItemOf<R1>> UnionAll(R1&& first, R2&& second, Rs&&... more)
    {
        std::vector<detail::ItemOf<R1>> result;
        const auto append = [&result](auto&& sequence) {
            for (auto&& item : detail::Deref(std::forward<decltype(sequence)>(sequence), "enumerables"))
                result.push_back(std::forward<decltype(item)>(item));
        };
        append(std::forward<R1>(first));
        append(std::forward<R2>(second));
        (append(std::forward<Rs>(more)), ...);
        return result;
    }

    //! Runs `function` on each item in order, all before returning, and gives the items.
    //! An empty std::function or null function pointer fails as the first item reaches it.
    template <detail::Sequence R, typename F>
        requires std::invocable<F&, std::ranges::range_reference_t<detail::SequenceOf<R>>>
    static std::vector<detail::ItemOf<R>> Each(R&& enumerable, F&& function)
    {
        auto&& items = detail::Deref(std::forward<R>(enumerable), "source");
        const bool absent = Common::detail::IsNull(function);
        std::vector<detail::ItemOf<R>> result;
        for (auto&& item : items) {
            if (absent)
                throw System::NullReferenceException();
            std::invoke(function, item);
            result.push_back(std::forward<decltype(item)>(item));
        }
        return result;
    }
    //! As above with the zero-based position as the action's first argument.
    template <detail::Sequence R, typename F>
        requires(!std::invocable<F&, std::ranges::range_reference_t<detail::SequenceOf<R>>>)
                && std::invocable<F&, int, std::ranges::range_reference_t<detail::SequenceOf<R>>>
    static std::vector<detail::ItemOf<R>> Each(R&& enumerable, F&& function)
    {
        auto&& items = detail::Deref(std::forward<R>(enumerable), "source");
        const bool absent = Common::detail::IsNull(function);
        std::vector<detail::ItemOf<R>> result;
        int index = 0;
        for (auto&& item : items) {
            if (absent)
                throw System::NullReferenceException();
            std::invoke(function, index++, item);
            result.push_back(std::forward<decltype(item)>(item));
        }
        return result;
    }

    //! The items in random order: each enumeration draws one key per item from `random` (a new
    //! generator when it is null) and orders stably by key.
    template <detail::Sequence R, std::uniform_random_bit_generator G = std::mt19937>
    [[nodiscard]] static auto Shuffle(R&& enumerable, std::shared_ptr<G> random = nullptr)
    {
        auto source = detail::KeepSource(std::forward<R>(enumerable), "enumerable");
        if (!random)
            random = std::make_shared<G>(std::random_device{}());
        using Keys = detail::RandomKeys<G>;
        return KeyOrderedSequence<decltype(source), Keys>(std::move(source),
                                                          std::make_shared<Keys>(Keys{std::move(random)}));
    }
    template <detail::Sequence R>
    [[nodiscard]] static auto Shuffle(R&& enumerable, std::nullptr_t)
    {
        return Shuffle(std::forward<R>(enumerable));
    }
    //! The items ordered by the given keys: the i-th key drawn is randomValues[i mod n], where i
    //! counts from the call on and is not reset when the result is enumerated again. An empty
    //! `randomValues` fails with ArgumentException when the first key is drawn.
    template <detail::Sequence R, typename V>
        requires std::convertible_to<decltype(detail::Deref(std::declval<V>(), "")), std::vector<std::int32_t>>
    [[nodiscard]] static auto Shuffle(R&& enumerable, V&& randomValues)
    {
        auto source = detail::KeepSource(std::forward<R>(enumerable), "enumerable");
        std::vector<std::int32_t> values = detail::Deref(std::forward<V>(randomValues), "randomValues");
        return KeyOrderedSequence<decltype(source), detail::GivenKeys>(
            std::move(source), std::make_shared<detail::GivenKeys>(detail::GivenKeys{std::move(values)}));
    }

    //! A list is returned itself, so changes to it show through the result.
    template <typename T, typename A>
    [[nodiscard]] static std::vector<T, A>& AsList(std::vector<T, A>& list) noexcept
    {
        return list;
    }
    template <typename T, typename A>
    [[nodiscard]] static const std::vector<T, A>& AsList(const std::vector<T, A>& list) noexcept
    {
        return list;
    }
    template <typename T>
    [[nodiscard]] static QList<T>& AsList(QList<T>& list) noexcept
    {
        return list;
    }
    template <typename T>
    [[nodiscard]] static const QList<T>& AsList(const QList<T>& list) noexcept
    {
        return list;
    }
    //! A list held through a holder is returned itself as well.
    template <typename H>
        requires detail::PointerLike<std::remove_cvref_t<H>>
    [[nodiscard]] static decltype(auto) AsList(H&& holder)
    {
        return AsList(detail::Deref(holder, "source"));
    }
    //! Any other sequence (or a list passed as an rvalue): a new list of its items.
    template <std::ranges::input_range R>
        requires(!detail::PointerLike<std::remove_cvref_t<R>>)
    [[nodiscard]] static std::vector<std::ranges::range_value_t<R>> AsList(R&& enumerable)
    {
        if constexpr (std::is_same_v<std::remove_cvref_t<R>, std::vector<std::ranges::range_value_t<R>>>
                      && !std::is_lvalue_reference_v<R>)
            return std::move(enumerable);
        std::vector<std::ranges::range_value_t<R>> list;
        for (auto&& item : enumerable)
            list.push_back(std::forward<decltype(item)>(item));
        return list;
    }
};

} // namespace Lumivast::Common::Linq
