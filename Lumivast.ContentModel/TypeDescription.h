#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/PropertyInfo.h"

#include <QString>
#include <QStringList>

#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>

#include <concepts>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Lumivast::ContentModel {

namespace detail {

template <typename T>
struct SharedPointerTarget
{
    using type = void;
};
template <typename T>
struct SharedPointerTarget<std::shared_ptr<T>>
{
    using type = T;
};

template <typename T>
concept TextSequence = std::ranges::input_range<T> && !std::same_as<T, QString>
                       && std::same_as<std::remove_cvref_t<std::ranges::range_value_t<T>>, QString>;

// The list a declared type holds texts in, if it does: the type itself, or what an optional or a
// shared pointer holds.
template <typename T>
struct TextSequenceOf
{
    using type = void;
};
template <TextSequence T>
struct TextSequenceOf<T>
{
    using type = T;
};
template <TextSequence T>
struct TextSequenceOf<std::optional<T>>
{
    using type = T;
};
template <TextSequence T>
struct TextSequenceOf<std::shared_ptr<T>>
{
    using type = T;
};

template <typename T>
inline constexpr bool IsPointerLike = std::is_pointer_v<T>
                                      || !std::is_void_v<typename SharedPointerTarget<T>::type>;

} // namespace detail

//! What the content model knows of a type at run time: its name, whether its values order
//! themselves, whether it is a sequence of texts, the type an optional wraps, and the public
//! properties of a record described with Boost.Describe (inherited ones included). One
//! description per type, built on first use and never changed; safe to read from any thread.
class TypeDescription
{
public:
    TypeDescription(const TypeDescription&) = delete;
    TypeDescription& operator=(const TypeDescription&) = delete;

    template <typename T>
    [[nodiscard]] static const TypeDescription& Of()
    {
        if constexpr (!std::is_same_v<T, std::remove_cvref_t<T>>) {
            return Of<std::remove_cvref_t<T>>();
        } else {
            static const TypeDescription description(Tag<T>{});
            return description;
        }
    }

    [[nodiscard]] const std::type_info& Type() const noexcept { return *_type; }
    //! The type's name without its namespaces ("Mould", "optional<int>").
    [[nodiscard]] QString Name() const { return Common::System::ShortTypeName(*_type); }
    //! Whether the type orders its values itself, as numbers, texts, enumerations, dates and
    //! types with their own comparison do; optionals, pointers and lists do not.
    [[nodiscard]] bool IsComparable() const noexcept { return _compare != nullptr; }
    //! Whether the type is a sequence of texts (possibly held by an optional or a pointer).
    [[nodiscard]] bool IsStringEnumerable() const noexcept { return _texts != nullptr; }
    //! The type an optional holds; null for every other type.
    [[nodiscard]] const TypeDescription* NullableUnderlying() const noexcept { return _underlying; }

    [[nodiscard]] const std::vector<PropertyInfo>& Properties() const noexcept { return _properties; }
    //! The property of exactly that name (case-sensitive), or null.
    [[nodiscard]] const PropertyInfo* FindProperty(const QString& name) const
    {
        for (const PropertyInfo& property : _properties) {
            if (property.Name() == name)
                return &property;
        }
        return nullptr;
    }

    //! The order of two values of a comparable type: negative, 0 or positive. Neither may be
    //! null. ArgumentException when `other` is of another type; InvalidOperationException for
    //! a type that is not comparable.
    [[nodiscard]] int CompareValues(const BoxedObject& value, const BoxedObject& other) const
    {
        if (!_compare)
            throw Common::System::InvalidOperationException(
                QStringLiteral("The type %1 does not order its values.").arg(Name()));
        return _compare(value, other, *this);
    }

    //! The texts of a value of a string-enumerable type; none for the null object.
    [[nodiscard]] std::optional<QStringList> Texts(const BoxedObject& value) const
    {
        if (!_texts)
            throw Common::System::InvalidOperationException(
                QStringLiteral("The type %1 is not a sequence of texts.").arg(Name()));
        return _texts(value);
    }

private:
    template <typename T>
    struct Tag
    {
    };

    using CompareFunction = int (*)(const BoxedObject&, const BoxedObject&, const TypeDescription&);
    using TextsFunction = std::optional<QStringList> (*)(const BoxedObject&);

    template <typename T>
    explicit TypeDescription(Tag<T>)
        : _type(&typeid(T))
    {
        if constexpr (detail::IsOptional<T>::value)
            _underlying = &Of<typename T::value_type>();
        using Sequence = typename detail::TextSequenceOf<T>::type;
        if constexpr (!std::is_void_v<Sequence>) {
            _texts = &TextsOf<T, Sequence>;
        } else if constexpr (std::totally_ordered<T> && !detail::IsOptional<T>::value
                             && !detail::IsPointerLike<T>
                             && (!std::ranges::range<T> || std::same_as<T, QString>)) {
            _compare = &Compare<T>;
        }
        if constexpr (boost::describe::has_describe_members<T>::value) {
            using Members = boost::describe::describe_members<
                T, boost::describe::mod_public | boost::describe::mod_inherited>;
            boost::mp11::mp_for_each<Members>([this](auto member) {
                using Member = decltype(member);
                using Declared = std::remove_cvref_t<decltype(std::declval<const T&>().*Member::pointer)>;
                _properties.emplace_back(QString::fromLatin1(Member::name), &typeid(T),
                                         &Of<Declared>(), &Read<T, Member>);
            });
        }
    }

    template <typename T, typename Member>
    static BoxedObject Read(const void* record)
    {
        return BoxedObject(static_cast<const T*>(record)->*Member::pointer);
    }

    template <typename T>
    static int Compare(const BoxedObject& value, const BoxedObject& other, const TypeDescription& self)
    {
        const T* left = value.TryGet<T>();
        const T* right = other.TryGet<T>();
        if (left == nullptr || right == nullptr)
            throw Common::System::ArgumentException(
                QStringLiteral("Object must be of type %1.").arg(self.Name()));
        if (*left < *right)
            return -1;
        if (*right < *left)
            return 1;
        return 0;
    }

    template <typename T, typename Sequence>
    static std::optional<QStringList> TextsOf(const BoxedObject& value)
    {
        if (value.IsNull())
            return std::nullopt;
        const Sequence* sequence = nullptr;
        if constexpr (detail::IsPointerLike<T>) {
            if (const T* holder = value.TryGet<T>())
                sequence = holder->get();
        } else {
            sequence = value.TryGet<Sequence>();
        }
        if (sequence == nullptr)
            return std::nullopt;
        QStringList texts;
        for (const QString& text : *sequence)
            texts.push_back(text);
        return texts;
    }

    const std::type_info* _type;
    const TypeDescription* _underlying = nullptr;
    CompareFunction _compare = nullptr;
    TextsFunction _texts = nullptr;
    std::vector<PropertyInfo> _properties;
};

} // namespace Lumivast::ContentModel
