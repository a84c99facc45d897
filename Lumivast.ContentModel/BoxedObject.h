#pragma once

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.ContentModel/detail/DefaultHash.h"
#include "Lumivast.ContentModel/detail/ObjectText.h"

#include <QString>

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Lumivast::ContentModel {

class BoxedObject;

namespace detail {

template <typename T>
struct IsOptional : std::false_type
{
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

} // namespace detail

//! A value of any type, seen as an object: it knows its type, compares by value equality (the
//! same type and `==`; by identity for a type without `==`), hashes consistently with that and
//! shows itself as text. The content model keeps untyped ids, filter values and collection
//! elements in it. Null holders (an empty shared or raw pointer, an empty optional, a null
//! QString) box to the null object; an optional with a value boxes that value. Immutable and
//! cheap to copy (the value is shared); safe to read from several threads.
class BoxedObject
{
public:
    //! The null object.
    BoxedObject() noexcept = default;

    template <typename T>
        requires(!std::same_as<std::remove_cvref_t<T>, BoxedObject>)
    explicit BoxedObject(T&& value)
    {
        using Value = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<Value, std::nullptr_t>) {
            return;
        } else if constexpr (detail::IsOptional<Value>::value) {
            if (value.has_value())
                *this = BoxedObject(*std::forward<T>(value));
        } else if constexpr (std::is_array_v<std::remove_reference_t<T>>
                             && std::is_same_v<std::decay_t<T>, const char*>) {
            // A string literal is a text, not a pointer to characters.
            _value = std::make_shared<const Model<QString>>(QString::fromUtf8(value));
        } else if constexpr (std::is_same_v<Value, const char*> || std::is_same_v<Value, char*>) {
            if (value != nullptr)
                _value = std::make_shared<const Model<QString>>(QString::fromUtf8(value));
        } else {
            if constexpr (std::is_pointer_v<Value> || std::is_same_v<Value, QString>
                          || requires { value.get(); }) {
                if (IsNullHolder(value))
                    return;
            }
            _value = std::make_shared<const Model<Value>>(std::forward<T>(value));
        }
    }

    [[nodiscard]] bool IsNull() const noexcept { return _value == nullptr; }
    [[nodiscard]] explicit operator bool() const noexcept { return !IsNull(); }

    //! The type of the boxed value; `void` for the null object.
    [[nodiscard]] const std::type_info& Type() const noexcept
    {
        return _value ? _value->Type() : typeid(void);
    }

    //! The value when it is exactly a `T`, else null.
    template <typename T>
    [[nodiscard]] const T* TryGet() const noexcept
    {
        if (!_value || _value->Type() != typeid(T))
            return nullptr;
        return &static_cast<const Model<T>&>(*_value).value;
    }

    //! The value as a `T`: InvalidCastException for another type, NullReferenceException for
    //! the null object.
    template <typename T>
    [[nodiscard]] const T& Get() const
    {
        if (!_value)
            throw Common::System::NullReferenceException();
        if (const T* value = TryGet<T>())
            return *value;
        throw Common::System::InvalidCastException(
            QStringLiteral("Unable to cast object of type '%1' to type '%2'.")
                .arg(Common::System::FullTypeName(Type()), Common::System::FullTypeName(typeid(T))));
    }

    //! Value equality; two null objects are equal, a null one equals nothing else.
    [[nodiscard]] bool Equals(const BoxedObject& other) const
    {
        if (_value == other._value)
            return true;
        if (!_value || !other._value || _value->Type() != other._value->Type())
            return false;
        return _value->Equals(*other._value);
    }
    [[nodiscard]] std::size_t GetHashCode() const { return _value ? _value->Hash() : 0; }
    //! The value's text; a null QString for the null object.
    [[nodiscard]] QString ToString() const { return _value ? _value->Text() : QString(); }

    friend bool operator==(const BoxedObject& left, const BoxedObject& right)
    {
        return left.Equals(right);
    }

private:
    template <typename T>
    static bool IsNullHolder(const T& value)
    {
        if constexpr (std::is_pointer_v<T>)
            return value == nullptr;
        else if constexpr (std::is_same_v<T, QString>)
            return value.isNull();
        else
            return value.get() == nullptr;
    }

    struct Concept
    {
        virtual ~Concept() = default;
        [[nodiscard]] virtual const std::type_info& Type() const noexcept = 0;
        [[nodiscard]] virtual bool Equals(const Concept& other) const = 0;
        [[nodiscard]] virtual std::size_t Hash() const = 0;
        [[nodiscard]] virtual QString Text() const = 0;
    };

    template <typename T>
    struct Model final : Concept
    {
        template <typename U>
        explicit Model(U&& v)
            : value(std::forward<U>(v))
        {
        }

        [[nodiscard]] const std::type_info& Type() const noexcept override { return typeid(T); }
        [[nodiscard]] bool Equals(const Concept& other) const override
        {
            if constexpr (std::equality_comparable<T>)
                return value == static_cast<const Model&>(other).value;
            else
                return this == &other;
        }
        [[nodiscard]] std::size_t Hash() const override
        {
            if constexpr (!std::equality_comparable<T>)
                return std::hash<const void*>{}(this);
            else
                return detail::DefaultHash(value);
        }
        [[nodiscard]] QString Text() const override { return detail::ObjectText(value); }

        T value;
    };

    std::shared_ptr<const Concept> _value;
};

//! Boxes `value` as an object.
template <typename T>
[[nodiscard]] BoxedObject Box(T&& value)
{
    return BoxedObject(std::forward<T>(value));
}

} // namespace Lumivast::ContentModel

template <>
struct std::hash<Lumivast::ContentModel::BoxedObject>
{
    std::size_t operator()(const Lumivast::ContentModel::BoxedObject& value) const
    {
        return value.GetHashCode();
    }
};
