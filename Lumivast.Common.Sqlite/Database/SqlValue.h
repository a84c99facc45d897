#pragma once

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/DateTimeOffset.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>

namespace Lumivast::Common::Sqlite::Database {

template <typename T>
struct SqlValueTraits;

//! One value as it goes into or comes out of a statement: NULL, a 64-bit integer, a double, text
//! or bytes. Date-times and time spans keep their own kind until they are bound, because the
//! connection decides whether they are stored as ticks or as text. Built from any mapped type
//! (SqlValueTraits), so argument lists read `{name, version}`.
class SqlValue
{
public:
    enum class Kind
    {
        Null,
        Integer,
        Real,
        Text,
        Blob,
        DateTime,
        TimeSpan,
    };

    SqlValue() noexcept = default;
    SqlValue(std::nullptr_t) noexcept {}

    //! From any mapped value: see SqlValueTraits for the storage of each type.
    template <typename T>
        requires(!std::same_as<std::remove_cvref_t<T>, SqlValue>
                 && requires(const std::remove_cvref_t<T>& value) {
                        { SqlValueTraits<std::remove_cvref_t<T>>::ToSql(value) } -> std::same_as<SqlValue>;
                    })
    SqlValue(const T& value) // NOLINT(google-explicit-constructor): argument lists read naturally
        : SqlValue(SqlValueTraits<std::remove_cvref_t<T>>::ToSql(value))
    {
    }

    [[nodiscard]] static SqlValue Integer(std::int64_t value) { return SqlValue(Storage(value)); }
    [[nodiscard]] static SqlValue Real(double value) { return SqlValue(Storage(value)); }
    //! A null QString gives NULL; an empty one gives ''.
    [[nodiscard]] static SqlValue Text(QString value);
    //! A null QByteArray gives NULL; an empty one gives a zero-length blob.
    [[nodiscard]] static SqlValue Blob(QByteArray value);
    [[nodiscard]] static SqlValue FromDateTime(System::DateTime value) { return SqlValue(Storage(value)); }
    [[nodiscard]] static SqlValue FromTimeSpan(System::TimeSpan value) { return SqlValue(Storage(value)); }

    [[nodiscard]] Kind GetKind() const noexcept { return static_cast<Kind>(_value.index()); }
    [[nodiscard]] bool IsNull() const noexcept { return _value.index() == 0; }

    //! The value converted as SQLite converts between storage classes: text is parsed as a
    //! number (0 when it is none), a real is truncated (NaN gives 0, out-of-range values
    //! saturate), a date-time or time span gives its ticks, NULL and bytes give 0.
    [[nodiscard]] std::int64_t ToInt64() const;
    [[nodiscard]] double ToDouble() const;
    //! NULL gives a null QString; numbers their locale-free text; bytes are read as UTF-8; a
    //! date-time its round-trip text.
    [[nodiscard]] QString ToText() const;
    //! NULL gives a null QByteArray; text its UTF-8 bytes.
    [[nodiscard]] QByteArray ToBlob() const;
    //! An integer is taken as ticks, text is parsed as ISO-8601; NULL gives MinValue.
    [[nodiscard]] System::DateTime ToDateTime() const;
    //! An integer is taken as ticks, text as "[-][d.]hh:mm:ss[.fffffff]"; NULL gives zero.
    [[nodiscard]] System::TimeSpan ToTimeSpan() const;

    //! Direct access for binding; only valid for the matching kind.
    [[nodiscard]] std::int64_t AsInteger() const { return std::get<std::int64_t>(_value); }
    [[nodiscard]] double AsReal() const { return std::get<double>(_value); }
    [[nodiscard]] const QString& AsText() const { return std::get<QString>(_value); }
    [[nodiscard]] const QByteArray& AsBlob() const { return std::get<QByteArray>(_value); }
    [[nodiscard]] System::DateTime AsDateTime() const { return std::get<System::DateTime>(_value); }
    [[nodiscard]] System::TimeSpan AsTimeSpan() const { return std::get<System::TimeSpan>(_value); }

    //! Same kind and same value; a null text is not an empty one.
    [[nodiscard]] bool operator==(const SqlValue& other) const;

    //! A short diagnostic form ("NULL", "42", "'text'", "x'00ff'").
    [[nodiscard]] QString ToDebugString() const;

    //! The text form of a time span that is not stored as ticks: "[-][d.]hh:mm:ss[.fffffff]".
    [[nodiscard]] static QString TimeSpanToText(System::TimeSpan value);
    //! Parses TimeSpanToText's form; throws FormatException.
    [[nodiscard]] static System::TimeSpan TimeSpanFromText(const QString& text);

private:
    using Storage = std::variant<std::monostate, std::int64_t, double, QString, QByteArray,
                                 System::DateTime, System::TimeSpan>;
    explicit SqlValue(Storage value) : _value(std::move(value)) {}

    Storage _value;

    template <typename T>
    friend struct SqlValueTraits;
};

// SqlValueTraits<T>: how one member type is stored (ToSql, FromSql, its column declaration and
// whether NULL is one of its values). Specialised below for every type a record may map; a member
// of any other type must be ignored in its table annotations.

//! Whether a type can be a mapped column.
template <typename T>
concept SqlMappable = requires(const T& value, const SqlValue& sql) {
    { SqlValueTraits<T>::ToSql(value) } -> std::same_as<SqlValue>;
    { SqlValueTraits<T>::FromSql(sql) } -> std::same_as<T>;
    { SqlValueTraits<T>::Declaration(true, true) } -> std::same_as<QString>;
    { SqlValueTraits<T>::IsNullableType } -> std::convertible_to<bool>;
};

template <>
struct SqlValueTraits<bool>
{
    static constexpr bool IsNullableType = false;
    static SqlValue ToSql(bool value) { return SqlValue::Integer(value ? 1 : 0); }
    static bool FromSql(const SqlValue& value) { return value.ToInt64() != 0; }
    static QString Declaration(bool, bool) { return QStringLiteral("integer"); }
};

template <typename T>
    requires(std::is_integral_v<T> && !std::same_as<T, bool>)
struct SqlValueTraits<T>
{
    static constexpr bool IsNullableType = false;
    // Unsigned 64-bit values above the signed range wrap on the way in and back on the way out,
    // so they round-trip although SQLite orders them as negative numbers.
    static SqlValue ToSql(T value) { return SqlValue::Integer(static_cast<std::int64_t>(value)); }
    static T FromSql(const SqlValue& value) { return static_cast<T>(value.ToInt64()); }
    static QString Declaration(bool, bool)
    {
        return sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>) ? QStringLiteral("integer")
                                                                        : QStringLiteral("bigint");
    }
};

template <typename T>
    requires std::is_enum_v<T>
struct SqlValueTraits<T>
{
    using Underlying = std::underlying_type_t<T>;
    static constexpr bool IsNullableType = false;
    static SqlValue ToSql(T value) { return SqlValueTraits<Underlying>::ToSql(static_cast<Underlying>(value)); }
    static T FromSql(const SqlValue& value) { return static_cast<T>(SqlValueTraits<Underlying>::FromSql(value)); }
    static QString Declaration(bool a, bool b) { return SqlValueTraits<Underlying>::Declaration(a, b); }
};

template <typename T>
    requires std::is_floating_point_v<T>
struct SqlValueTraits<T>
{
    static constexpr bool IsNullableType = false;
    static SqlValue ToSql(T value) { return SqlValue::Real(static_cast<double>(value)); }
    static T FromSql(const SqlValue& value) { return static_cast<T>(value.ToDouble()); }
    static QString Declaration(bool, bool) { return QStringLiteral("float"); }
};

template <>
struct SqlValueTraits<QString>
{
    static constexpr bool IsNullableType = true;
    static SqlValue ToSql(const QString& value) { return SqlValue::Text(value); }
    static QString FromSql(const SqlValue& value) { return value.ToText(); }
    static QString Declaration(bool, bool) { return QStringLiteral("varchar"); }
};

template <>
struct SqlValueTraits<QByteArray>
{
    static constexpr bool IsNullableType = true;
    static SqlValue ToSql(const QByteArray& value) { return SqlValue::Blob(value); }
    static QByteArray FromSql(const SqlValue& value) { return value.ToBlob(); }
    static QString Declaration(bool, bool) { return QStringLiteral("blob"); }
};

//! GUIDs are stored as their 36-character lower-case text without braces, which other parts of
//! the system compare as text.
template <>
struct SqlValueTraits<QUuid>
{
    static constexpr bool IsNullableType = false;
    static SqlValue ToSql(const QUuid& value);
    static QUuid FromSql(const SqlValue& value);
    static QString Declaration(bool, bool) { return QStringLiteral("varchar(36)"); }
};

template <>
struct SqlValueTraits<System::DateTime>
{
    static constexpr bool IsNullableType = false;
    static SqlValue ToSql(System::DateTime value) { return SqlValue::FromDateTime(value); }
    static System::DateTime FromSql(const SqlValue& value) { return value.ToDateTime(); }
    static QString Declaration(bool storeDateTimeAsTicks, bool)
    {
        return storeDateTimeAsTicks ? QStringLiteral("bigint") : QStringLiteral("datetime");
    }
};

template <>
struct SqlValueTraits<System::TimeSpan>
{
    static constexpr bool IsNullableType = false;
    static SqlValue ToSql(System::TimeSpan value) { return SqlValue::FromTimeSpan(value); }
    static System::TimeSpan FromSql(const SqlValue& value) { return value.ToTimeSpan(); }
    static QString Declaration(bool, bool storeTimeSpanAsTicks)
    {
        return storeTimeSpanAsTicks ? QStringLiteral("bigint") : QStringLiteral("time");
    }
};

//! A point in time with offset is stored as the ticks of its UTC instant and read back in UTC,
//! so stored values order by instant whatever offset they were written with.
template <>
struct SqlValueTraits<System::DateTimeOffset>
{
    static constexpr bool IsNullableType = false;
    static SqlValue ToSql(const System::DateTimeOffset& value) { return SqlValue::Integer(value.UtcTicks()); }
    static System::DateTimeOffset FromSql(const SqlValue& value)
    {
        return System::DateTimeOffset(System::DateTime(value.ToInt64(), System::DateTimeKind::Utc), System::TimeSpan(0));
    }
    static QString Declaration(bool, bool) { return QStringLiteral("bigint"); }
};

//! An empty optional is NULL; NULL reads back as an empty optional.
template <typename T>
    requires SqlMappable<T>
struct SqlValueTraits<std::optional<T>>
{
    static constexpr bool IsNullableType = true;
    static SqlValue ToSql(const std::optional<T>& value)
    {
        return value ? SqlValueTraits<T>::ToSql(*value) : SqlValue();
    }
    static std::optional<T> FromSql(const SqlValue& value)
    {
        if (value.IsNull())
            return std::nullopt;
        return SqlValueTraits<T>::FromSql(value);
    }
    static QString Declaration(bool a, bool b) { return SqlValueTraits<T>::Declaration(a, b); }
};

//! The default of a type when a read finds no row or NULL: zero, a null QString, an empty optional.
template <typename T>
[[nodiscard]] T SqlDefault()
{
    return T{};
}

} // namespace Lumivast::Common::Sqlite::Database
