#pragma once

#include "Lumivast.Common/Attributes/EnumStringValueAttribute.h"
#include "Lumivast.Common/Attributes/EnumStringValues.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <QString>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Lumivast::Common::Attributes {

//! An enumeration whose members are described with BOOST_DESCRIBE_ENUM.
template <typename E>
concept DescribedEnum = std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value;

//! Translation between enumeration values and the texts their members carry (EnumStringValues),
//! both ways. Every lookup reads the table again; nothing is cached.
class EnumStringValueAttributeExtension
{
public:
    EnumStringValueAttributeExtension() = delete;

    //! The text of the member `value` names, or a null text when the member carries none.
    //! Throws InvalidOperationException when `value` is no single member (an undefined number
    //! or a combination of flags).
    template <DescribedEnum E>
    [[nodiscard]] static QString GetStringValue(E value)
    {
        const auto attribute = GetEnumStringValueAttribute(value);
        return attribute ? attribute->Value() : QString();
    }

    //! The attribute of the member `value` names, or nothing; throws as GetStringValue.
    template <DescribedEnum E>
    [[nodiscard]] static std::optional<EnumStringValueAttribute> GetEnumStringValueAttribute(E value)
    {
        return GetEnumStringValueAttribute<E>(MemberName(value));
    }

    //! The attribute of the member of E named `name` (ordinal), or nothing when it carries
    //! none. Throws InvalidOperationException when E has no member of that name.
    template <DescribedEnum E>
    [[nodiscard]] static std::optional<EnumStringValueAttribute>
    GetEnumStringValueAttribute(const QString& name)
    {
        std::optional<E> member;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto descriptor) {
            if (!member && name == QLatin1String(descriptor.name)) {
                member = descriptor.value;
            }
        });
        if (!member) {
            throw System::InvalidOperationException(
                QStringLiteral("Sequence contains no matching element"));
        }
        for (const EnumStringValue<E>& entry : EnumStringValues<E>::Entries) {
            if (entry.Member == *member) {
                return EnumStringValueAttribute(entry.Value.toString());
            }
        }
        return std::nullopt;
    }

    //! The member of T whose text is `value` (ordinal, no trimming); among several, the one
    //! first in ascending unsigned order. The default value of T (zero) when none carries it.
    template <typename T>
    [[nodiscard]] static T FromStringValue(const QString& value)
    {
        static_assert(std::is_enum_v<T>, "T must be an enumerated type");
        static_assert(DescribedEnum<T>, "T must be described with BOOST_DESCRIBE_ENUM");
        if (value.isNull()) {
            return T{};
        }
        for (const T member : ValuesInOrder<T>()) {
            const auto attribute = GetEnumStringValueAttribute(member);
            if (attribute && attribute->Value() == value) {
                return member;
            }
        }
        return T{};
    }

private:
    //! The name of the first member declared with `value`.
    template <DescribedEnum E>
    static QString MemberName(E value)
    {
        QString name;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto descriptor) {
            if (name.isNull() && descriptor.value == value) {
                name = QString::fromLatin1(descriptor.name);
            }
        });
        if (name.isNull()) {
            throw System::InvalidOperationException(
                QStringLiteral("Sequence contains no matching element"));
        }
        return name;
    }

    //! Every member, ordered by its value read as unsigned (so -1 comes last).
    template <DescribedEnum E>
    static std::vector<E> ValuesInOrder()
    {
        using Unsigned = std::make_unsigned_t<std::underlying_type_t<E>>;
        std::vector<E> values;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>(
            [&](auto descriptor) { values.push_back(descriptor.value); });
        std::stable_sort(values.begin(), values.end(), [](E a, E b) {
            return Unsigned(static_cast<std::underlying_type_t<E>>(a))
                   < Unsigned(static_cast<std::underlying_type_t<E>>(b));
        });
        return values;
    }
};

} // namespace Lumivast::Common::Attributes
