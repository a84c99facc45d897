#pragma once

// The value kinds the converter tells apart, as traits and concepts.

#include "Lumivast.Common/Collection/OrderedMap.h"
#include "Lumivast.Common/Serializing/Json/JsonValueConverter.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace Lumivast::Common::Serializing::Json::detail {

template <typename T>
inline constexpr bool IsOptional = false;
template <typename U>
inline constexpr bool IsOptional<std::optional<U>> = true;

template <typename T>
inline constexpr bool IsSharedPtr = false;
template <typename U>
inline constexpr bool IsSharedPtr<std::shared_ptr<U>> = true;

//! std::vector and QList (QStringList among them): JSON arrays.
template <typename T>
inline constexpr bool IsSequence = false;
template <typename U, typename A>
inline constexpr bool IsSequence<std::vector<U, A>> = true;
template <typename U>
inline constexpr bool IsSequence<QList<U>> = true;

//! Ordered maps with text keys: JSON objects whose members keep the map's order when written.
template <typename T>
inline constexpr bool IsStringMap = false;
template <typename V, typename H, typename E>
inline constexpr bool IsStringMap<Collection::OrderedMap<QString, V, H, E>> = true;

template <typename T>
concept CustomConverted = requires(const T& value, const QJsonValue& json, T& target) {
    { JsonValueConverter<T>::Write(value) } -> std::convertible_to<QJsonValue>;
    JsonValueConverter<T>::Read(json, target);
};

//! A record described with BOOST_DESCRIBE_STRUCT or BOOST_DESCRIBE_CLASS.
template <typename T>
concept DescribedRecord = std::is_class_v<T> && boost::describe::has_describe_members<T>::value;

template <typename T>
concept DescribedEnum = std::is_enum_v<T> && boost::describe::has_describe_enumerators<T>::value;

//! Kinds with a null of their own; JSON null into any other member leaves the member as it was.
template <typename T>
concept AcceptsNull = CustomConverted<T> || IsOptional<T> || IsSharedPtr<T>
                      || std::same_as<T, QString> || std::same_as<T, QByteArray>
                      || std::same_as<T, QJsonValue>;

//! The members that travel: public ones, base members first.
template <typename T>
using RecordMembers = boost::describe::describe_members<
    T, boost::describe::mod_public | boost::describe::mod_inherited>;

template <typename>
inline constexpr bool AlwaysFalse = false;

} // namespace Lumivast::Common::Serializing::Json::detail
