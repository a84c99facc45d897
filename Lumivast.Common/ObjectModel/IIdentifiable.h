#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace Lumivast::Common::ObjectModel {

//! The contract of a record that has an identifier, for records held through a polymorphic base.
//! Plain records fulfil the same contract with a public data member `Id` instead (see
//! `Identifiable` below); the helpers of this library accept both.
template <typename TId>
class IIdentifiable
{
public:
    using IdType = TId;

    virtual ~IIdentifiable() = default;

    [[nodiscard]] virtual TId Id() const = 0;

protected:
    IIdentifiable() = default;
    IIdentifiable(const IIdentifiable&) = default;
    IIdentifiable(IIdentifiable&&) = default;
    IIdentifiable& operator=(const IIdentifiable&) = default;
    IIdentifiable& operator=(IIdentifiable&&) = default;
};

namespace detail {

template <typename T>
concept HasIdMember = requires(const T& record) { record.Id; };

template <typename T>
concept HasIdFunction = requires(const T& record) { record.Id(); };

} // namespace detail

//! A record with an identifier: a public data member `Id`, or an `Id()` as IIdentifiable has.
template <typename T>
concept Identifiable = detail::HasIdMember<T> || detail::HasIdFunction<T>;

//! The identifier of `record`.
template <Identifiable T>
[[nodiscard]] auto IdOf(const T& record)
{
    if constexpr (detail::HasIdFunction<T>)
        return record.Id();
    else
        return record.Id;
}

//! The identifier type of a record type.
template <Identifiable T>
using IdTypeOf = std::remove_cvref_t<decltype(IdOf(std::declval<const T&>()))>;

//! A record whose identifier is of type `TId`.
template <typename T, typename TId>
concept IdentifiableBy = Identifiable<T> && std::same_as<IdTypeOf<T>, TId>;

} // namespace Lumivast::Common::ObjectModel
