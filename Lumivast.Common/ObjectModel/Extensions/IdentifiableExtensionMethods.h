#pragma once

#include "Lumivast.Common/Linq/detail/SequenceArgument.h"
#include "Lumivast.Common/ObjectModel/IIdentifiable.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Lumivast::Common::ObjectModel::Extensions {

namespace detail {

template <typename Element>
inline constexpr bool IsHolder = Linq::detail::PointerLike<Element>;

// The record an element stands for; a null holder is a NullReferenceException.
template <typename Element>
const auto& Record(const Element& element)
{
    if constexpr (IsHolder<Element>) {
        if (!element)
            throw System::NullReferenceException();
        return *element;
    } else {
        return element;
    }
}

template <typename Element>
using RecordOf = std::remove_cvref_t<decltype(Record(std::declval<const Element&>()))>;

} // namespace detail

//! Comparing, listing and finding identifiable records by identifier. Records are `Identifiable`
//! values or pointer-like holders of them (std::shared_ptr, raw pointers); a null holder met in
//! a sequence or passed to Equals is a NullReferenceException. Identifiers compare with `==`.
class IdentifiableExtensionMethods
{
    template <typename Element>
    static constexpr bool IsHolder = detail::IsHolder<Element>;
    template <typename Element>
    using RecordOf = detail::RecordOf<Element>;
    template <typename Element>
    static const auto& Record(const Element& element)
    {
        return detail::Record(element);
    }

public:
    IdentifiableExtensionMethods() = delete;

    //! What Find gives for a sequence of `Element`: a copy of the holder (null when nothing
    //! matched) for holders, an optional copy of the record for records held by value.
    template <typename Element>
    using FindResult = std::conditional_t<IsHolder<Element>, Element, std::optional<Element>>;

    //! The first record of `instances` whose Id equals `id`, or nothing. Serves sequences of
    //! IIdentifiable holders and of concrete record types alike; the result has the element type.
    template <std::ranges::input_range R, typename TId>
        requires Identifiable<RecordOf<std::ranges::range_value_t<R>>>
    [[nodiscard]] static FindResult<std::ranges::range_value_t<R>> Find(R&& instances, const TId& id)
    {
        for (auto&& element : instances) {
            if (IdOf(Record(element)) == id)
                return element;
        }
        return {};
    }

    //! The first record whose Id equals `id`, as a `TInstance`, or nothing (null). Throws
    //! InvalidCastException when that record is not a `TInstance`. Records are held through
    //! std::shared_ptr (the result is a std::shared_ptr<TInstance>) or raw pointers (TInstance*).
    template <typename TInstance, std::ranges::input_range R, typename TId>
        requires IsHolder<std::ranges::range_value_t<R>>
                 && Identifiable<RecordOf<std::ranges::range_value_t<R>>>
    [[nodiscard]] static auto Find(R&& instances, const TId& id)
    {
        using Element = std::ranges::range_value_t<R>;
        using Base = RecordOf<Element>;
        constexpr bool shared = requires(const Element& e) { std::dynamic_pointer_cast<TInstance>(e); };
        using Result = std::conditional_t<shared, std::shared_ptr<TInstance>, TInstance*>;

        for (auto&& element : instances) {
            const Base& record = Record(element);
            if (!(IdOf(record) == id))
                continue;
            Result converted{};
            if constexpr (std::is_convertible_v<Base*, TInstance*>) {
                if constexpr (shared)
                    converted = std::static_pointer_cast<TInstance>(element);
                else
                    converted = static_cast<TInstance*>(&*element);
            } else {
                static_assert(std::is_polymorphic_v<Base>,
                              "converting Find needs a polymorphic record type or an upcast");
                if constexpr (shared)
                    converted = std::dynamic_pointer_cast<TInstance>(element);
                else
                    converted = dynamic_cast<TInstance*>(&*element);
                if (!converted)
                    throw System::InvalidCastException(
                        QStringLiteral("Unable to cast object of type '%1' to type '%2'.")
                            .arg(System::FullTypeName(typeid(record)), System::FullTypeName<TInstance>()));
            }
            return converted;
        }
        return Result{};
    }

    //! Whether `a` and `b` have equal identifiers; their types and other contents play no part.
    template <typename A, typename B>
    [[nodiscard]] static bool Equals(const A& a, const B& b)
    {
        return IdOf(Record(a)) == IdOf(Record(b));
    }

    //! The identifiers of the records in sequence order, duplicates kept.
    template <std::ranges::input_range R>
    [[nodiscard]] static auto Ids(R&& instances)
    {
        std::vector<IdTypeOf<RecordOf<std::ranges::range_value_t<R>>>> ids;
        if constexpr (std::ranges::sized_range<R>)
            ids.reserve(std::ranges::size(instances));
        for (auto&& element : instances)
            ids.push_back(IdOf(Record(element)));
        return ids;
    }

    //! As above for a sequence that may be absent (a null holder): then nothing.
    template <typename Holder>
        requires Linq::detail::PointerLike<std::remove_cvref_t<Holder>>
                 && std::ranges::input_range<decltype(*std::declval<const Holder&>())>
    [[nodiscard]] static auto Ids(const Holder& instances)
        -> std::optional<decltype(Ids(*instances))>
    {
        if (!instances)
            return std::nullopt;
        return Ids(*instances);
    }
};

} // namespace Lumivast::Common::ObjectModel::Extensions
