#pragma once

#include "Lumivast.Common/System/TypeName.h"

#include <QLocale>
#include <QString>
#include <QUuid>

#include <boost/describe/enum.hpp>
#include <boost/describe/enum_to_string.hpp>

#include <concepts>
#include <memory>
#include <type_traits>

namespace Lumivast::ContentModel::detail {

template <typename T>
concept HasToStringMember = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<QString>;
};

template <typename T>
struct IsSharedPointer : std::false_type
{
};
template <typename T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type
{
};

template <typename T>
concept HasQtToString = requires(const T& value) {
    { value.toString() } -> std::convertible_to<QString>;
};

//! The text an object shows of itself: texts as they are, "True"/"False", numbers without
//! locale, enumeration members by name, GUIDs lower-case without braces, a type's own
//! `ToString()`; anything else reads as its dotted full type name. A record held by a shared
//! pointer reads as the record (a polymorphic one as its run-time type).
template <typename T>
[[nodiscard]] QString ObjectText(const T& value)
{
    if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("True") : QStringLiteral("False");
    } else if constexpr (std::is_integral_v<T>) {
        return QString::number(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (boost::describe::has_describe_enumerators<T>::value) {
            if (const char* name = boost::describe::enum_to_string(value, nullptr))
                return QString::fromLatin1(name);
        }
        return QString::number(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, QUuid>) {
        return value.toString(QUuid::WithoutBraces);
    } else if constexpr (HasToStringMember<T>) {
        return value.ToString();
    } else if constexpr (HasQtToString<T>) {
        return value.toString();
    } else if constexpr (IsSharedPointer<T>::value) {
        if (!value)
            return QString();
        if constexpr (std::is_void_v<typename T::element_type>)
            return Common::System::FullTypeName(typeid(T));
        else if constexpr (HasToStringMember<typename T::element_type>)
            return value->ToString();
        else
            return Common::System::FullTypeName(typeid(*value));
    } else {
        return Common::System::FullTypeName(typeid(T));
    }
}

} // namespace Lumivast::ContentModel::detail
