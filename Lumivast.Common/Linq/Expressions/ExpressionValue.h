#pragma once

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace Lumivast::Common::Linq::Expressions {

template <typename T>
struct ExpressionValueTraits;

//! A value inside an expression tree: what a constant holds, what a member read yields and what
//! a translator binds. None (the null value), a truth value, a 64-bit integer, a double, text,
//! bytes, a GUID, a date-time, a time span, a list of values, or an object of any other type
//! (only useful as the object of a member read). A null QString or QByteArray is none, as
//! everywhere in this system. Immutable and cheap to copy.
class ExpressionValue
{
public:
    enum class Kind
    {
        Null,
        Boolean,
        Integer,
        Real,
        Text,
        Blob,
        Uuid,
        DateTime,
        TimeSpan,
        List,
        Object,
    };

    //! An object of any type, with its type for messages and casts.
    struct AnyObject
    {
        std::any Value;
        const std::type_info* Type = &typeid(void);
    };

    ExpressionValue() noexcept = default;
    ExpressionValue(std::nullptr_t) noexcept {}

    [[nodiscard]] static ExpressionValue Boolean(bool value) { return ExpressionValue(Storage(value)); }
    [[nodiscard]] static ExpressionValue Integer(std::int64_t value) { return ExpressionValue(Storage(value)); }
    [[nodiscard]] static ExpressionValue Real(double value) { return ExpressionValue(Storage(value)); }
    //! A null text is none.
    [[nodiscard]] static ExpressionValue Text(QString value);
    //! Null bytes are none.
    [[nodiscard]] static ExpressionValue Blob(QByteArray value);
    [[nodiscard]] static ExpressionValue Uuid(QUuid value) { return ExpressionValue(Storage(value)); }
    [[nodiscard]] static ExpressionValue FromDateTime(System::DateTime value) { return ExpressionValue(Storage(value)); }
    [[nodiscard]] static ExpressionValue FromTimeSpan(System::TimeSpan value) { return ExpressionValue(Storage(value)); }
    [[nodiscard]] static ExpressionValue List(std::vector<ExpressionValue> elements);
    template <typename T>
    [[nodiscard]] static ExpressionValue Object(T value)
    {
        return ExpressionValue(Storage(std::make_shared<const AnyObject>(AnyObject{std::any(std::move(value)), &typeid(T)})));
    }

    //! The value of any type that has ExpressionValueTraits.
    template <typename T>
    [[nodiscard]] static ExpressionValue From(const T& value)
    {
        return ExpressionValueTraits<std::remove_cvref_t<T>>::ToValue(value);
    }
    //! The value as a T, converted as ExpressionValueTraits<T> converts; none gives T's default.
    template <typename T>
    [[nodiscard]] T To() const
    {
        return ExpressionValueTraits<T>::FromValue(*this);
    }

    [[nodiscard]] Kind GetKind() const noexcept { return static_cast<Kind>(_value.index()); }
    [[nodiscard]] bool IsNull() const noexcept { return _value.index() == 0; }

    [[nodiscard]] bool AsBoolean() const { return std::get<bool>(_value); }
    [[nodiscard]] std::int64_t AsInteger() const { return std::get<std::int64_t>(_value); }
    [[nodiscard]] double AsReal() const { return std::get<double>(_value); }
    [[nodiscard]] const QString& AsText() const { return std::get<QString>(_value); }
    [[nodiscard]] const QByteArray& AsBlob() const { return std::get<QByteArray>(_value); }
    [[nodiscard]] QUuid AsUuid() const { return std::get<QUuid>(_value); }
    [[nodiscard]] System::DateTime AsDateTime() const { return std::get<System::DateTime>(_value); }
    [[nodiscard]] System::TimeSpan AsTimeSpan() const { return std::get<System::TimeSpan>(_value); }
    [[nodiscard]] const std::vector<ExpressionValue>& AsList() const { return *std::get<ListPtr>(_value); }
    [[nodiscard]] const AnyObject& AsObject() const { return *std::get<ObjectPtr>(_value); }
    //! The object when it holds exactly a T, else null.
    template <typename T>
    [[nodiscard]] const T* TryGetObject() const noexcept
    {
        if (GetKind() != Kind::Object)
            return nullptr;
        return std::any_cast<T>(&AsObject().Value);
    }

    //! Same kind and equal value; lists element by element, objects by identity.
    [[nodiscard]] bool operator==(const ExpressionValue& other) const;

    //! The value as an expression's text shows it: null, true, 42, 1.5, "text", a list in braces.
    [[nodiscard]] QString ToString() const;

private:
    using ListPtr = std::shared_ptr<const std::vector<ExpressionValue>>;
    using ObjectPtr = std::shared_ptr<const AnyObject>;
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, QString, QByteArray, QUuid,
                                 System::DateTime, System::TimeSpan, ListPtr, ObjectPtr>;
    explicit ExpressionValue(Storage value) : _value(std::move(value)) {}

    Storage _value;
};

// ExpressionValueTraits<T>: how a value of type T enters an expression (ToValue) and how a value
// is read back as a T (FromValue; none gives T's default). Conversions between the kinds are the
// ones a database would make: numbers from numbers (a NaN or out-of-range double saturates),
// text from anything with a text form, GUIDs and date-times from their text.

namespace detail {

[[nodiscard]] std::int64_t ToInt64(const ExpressionValue& value);
[[nodiscard]] double ToDouble(const ExpressionValue& value);
[[nodiscard]] bool ToBoolean(const ExpressionValue& value);
[[nodiscard]] QString ToText(const ExpressionValue& value);
[[nodiscard]] QByteArray ToBlob(const ExpressionValue& value);
[[nodiscard]] QUuid ToUuid(const ExpressionValue& value);
[[nodiscard]] System::DateTime ToDateTime(const ExpressionValue& value);
[[nodiscard]] System::TimeSpan ToTimeSpan(const ExpressionValue& value);

template <typename T>
struct IsOptional : std::false_type
{
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

} // namespace detail

//! Whether values of T can enter an expression.
template <typename T>
concept ExpressionValueType = requires(const T& value, const ExpressionValue& expressionValue) {
    { ExpressionValueTraits<T>::ToValue(value) } -> std::same_as<ExpressionValue>;
};

//! A collection that enters an expression as a list: a range of values that is neither text
//! nor bytes.
template <typename T>
concept ExpressionCollection = std::ranges::input_range<const T> && !std::same_as<T, QString>
    && !std::same_as<T, QByteArray> && !std::same_as<T, QStringView> && !std::is_array_v<T>
    && ExpressionValueType<std::remove_cvref_t<std::ranges::range_value_t<const T>>>;

template <>
struct ExpressionValueTraits<ExpressionValue>
{
    static ExpressionValue ToValue(const ExpressionValue& value) { return value; }
    static ExpressionValue FromValue(const ExpressionValue& value) { return value; }
};

template <>
struct ExpressionValueTraits<std::nullptr_t>
{
    static ExpressionValue ToValue(std::nullptr_t) { return {}; }
};

template <>
struct ExpressionValueTraits<bool>
{
    static ExpressionValue ToValue(bool value) { return ExpressionValue::Boolean(value); }
    static bool FromValue(const ExpressionValue& value) { return detail::ToBoolean(value); }
};

template <typename T>
    requires(std::is_integral_v<T> && !std::same_as<T, bool>)
struct ExpressionValueTraits<T>
{
    static ExpressionValue ToValue(T value) { return ExpressionValue::Integer(static_cast<std::int64_t>(value)); }
    static T FromValue(const ExpressionValue& value) { return static_cast<T>(detail::ToInt64(value)); }
};

template <typename T>
    requires std::is_enum_v<T>
struct ExpressionValueTraits<T>
{
    using Underlying = std::underlying_type_t<T>;
    static ExpressionValue ToValue(T value) { return ExpressionValue::Integer(static_cast<std::int64_t>(value)); }
    static T FromValue(const ExpressionValue& value) { return static_cast<T>(detail::ToInt64(value)); }
};

template <typename T>
    requires std::is_floating_point_v<T>
struct ExpressionValueTraits<T>
{
    static ExpressionValue ToValue(T value) { return ExpressionValue::Real(static_cast<double>(value)); }
    static T FromValue(const ExpressionValue& value) { return static_cast<T>(detail::ToDouble(value)); }
};

template <>
struct ExpressionValueTraits<QString>
{
    static ExpressionValue ToValue(const QString& value) { return ExpressionValue::Text(value); }
    static QString FromValue(const ExpressionValue& value) { return detail::ToText(value); }
};

//! String literals and C strings are text; a null pointer is none.
template <>
struct ExpressionValueTraits<const char*>
{
    static ExpressionValue ToValue(const char* value)
    {
        return value ? ExpressionValue::Text(QString::fromUtf8(value)) : ExpressionValue();
    }
};
template <std::size_t N>
struct ExpressionValueTraits<char[N]>
{
    static ExpressionValue ToValue(const char (&value)[N]) { return ExpressionValue::Text(QString::fromUtf8(value)); }
};

template <>
struct ExpressionValueTraits<QByteArray>
{
    static ExpressionValue ToValue(const QByteArray& value) { return ExpressionValue::Blob(value); }
    static QByteArray FromValue(const ExpressionValue& value) { return detail::ToBlob(value); }
};

template <>
struct ExpressionValueTraits<QUuid>
{
    static ExpressionValue ToValue(const QUuid& value) { return ExpressionValue::Uuid(value); }
    static QUuid FromValue(const ExpressionValue& value) { return detail::ToUuid(value); }
};

template <>
struct ExpressionValueTraits<System::DateTime>
{
    static ExpressionValue ToValue(System::DateTime value) { return ExpressionValue::FromDateTime(value); }
    static System::DateTime FromValue(const ExpressionValue& value) { return detail::ToDateTime(value); }
};

template <>
struct ExpressionValueTraits<System::TimeSpan>
{
    static ExpressionValue ToValue(System::TimeSpan value) { return ExpressionValue::FromTimeSpan(value); }
    static System::TimeSpan FromValue(const ExpressionValue& value) { return detail::ToTimeSpan(value); }
};

//! An empty optional is none; none reads back as an empty optional.
template <typename T>
    requires ExpressionValueType<T>
struct ExpressionValueTraits<std::optional<T>>
{
    static ExpressionValue ToValue(const std::optional<T>& value)
    {
        return value ? ExpressionValueTraits<T>::ToValue(*value) : ExpressionValue();
    }
    static std::optional<T> FromValue(const ExpressionValue& value)
    {
        if (value.IsNull())
            return std::nullopt;
        return ExpressionValueTraits<T>::FromValue(value);
    }
};

//! Any collection of values (std::vector, QList, std::set, ...) is a list, in iteration order.
template <typename T>
    requires ExpressionCollection<T>
struct ExpressionValueTraits<T>
{
    static ExpressionValue ToValue(const T& values)
    {
        std::vector<ExpressionValue> elements;
        for (const auto& element : values)
            elements.push_back(ExpressionValue::From(element));
        return ExpressionValue::List(std::move(elements));
    }
};

template <typename T>
struct ExpressionValueTraits<std::vector<T>>
{
    static ExpressionValue ToValue(const std::vector<T>& values)
        requires ExpressionValueType<T>
    {
        std::vector<ExpressionValue> elements;
        elements.reserve(values.size());
        for (const T& element : values)
            elements.push_back(ExpressionValue::From(element));
        return ExpressionValue::List(std::move(elements));
    }
    //! A list element by element; none gives an empty vector, any other value one element.
    static std::vector<T> FromValue(const ExpressionValue& value)
        requires requires(const ExpressionValue& v) { ExpressionValueTraits<T>::FromValue(v); }
    {
        std::vector<T> result;
        if (value.GetKind() == ExpressionValue::Kind::List) {
            for (const ExpressionValue& element : value.AsList())
                result.push_back(ExpressionValueTraits<T>::FromValue(element));
        } else if (!value.IsNull()) {
            result.push_back(ExpressionValueTraits<T>::FromValue(value));
        }
        return result;
    }
};

} // namespace Lumivast::Common::Linq::Expressions
