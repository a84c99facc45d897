#include "Lumivast.Common/Linq/Expressions/ExpressionValue.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace Lumivast::Common::Linq::Expressions {

ExpressionValue ExpressionValue::Text(QString value)
{
    // A null QString gives the default value instead of a Text, while an empty but non-null string
    // stays a Text. Blob draws the same line for byte arrays.
    if (value.isNull())
        return {};
    return ExpressionValue(Storage(std::move(value)));
}

ExpressionValue ExpressionValue::Blob(QByteArray value)
{
    if (value.isNull())
        return {};
    return ExpressionValue(Storage(std::move(value)));
}

ExpressionValue ExpressionValue::List(std::vector<ExpressionValue> elements)
{
    // The elements sit in one immutable vector behind a shared pointer, so copying the value does
    // not copy them. An empty vector still makes a List.
    return ExpressionValue(Storage(std::make_shared<const std::vector<ExpressionValue>>(std::move(elements))));
}

bool ExpressionValue::operator==(const ExpressionValue& other) const
{
    // Different kinds are never equal and no conversion is tried, so Integer 1 differs from Real
    // 1.0.
    if (_value.index() != other._value.index())
        return false;
    switch (GetKind()) {
    case Kind::List:
        // Compares the elements, recursing into nested lists. Comparing the stored pointers would
        // make two lists with the same content unequal.
        return AsList() == other.AsList();
    case Kind::Object:
        // Objects are compared by their ObjectPtr, not by looking into what they hold.
        return std::get<ObjectPtr>(_value) == std::get<ObjectPtr>(other._value);
    default:
        return _value == other._value;
    }
}

QString ExpressionValue::ToString() const
{
    switch (GetKind()) {
    case Kind::Null:
        return QStringLiteral("null");
    case Kind::Boolean:
        return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Integer:
        return QString::number(AsInteger());
    case Kind::Real:
        // 17 significant digits are enough to read the same double back; 0.1 prints as
        // 0.10000000000000001.
        return QString::number(AsReal(), 'g', 17);
    case Kind::Text:
        return QLatin1Char('"') + AsText() + QLatin1Char('"');
    case Kind::Blob:
        return QStringLiteral("0x") + QString::fromLatin1(AsBlob().toHex());
    case Kind::Uuid:
        return AsUuid().toString(QUuid::WithoutBraces);
    case Kind::DateTime:
        return AsDateTime().ToIsoString();
    case Kind::TimeSpan:
        return AsTimeSpan().ToString();
    case Kind::List: {
        QStringList elements;
        for (const ExpressionValue& element : AsList())
            elements << element.ToString();
        // Elements print through their own ToString, so nested lists nest their braces: {1, {2,
        // 3}}. An empty list prints as {}.
        return QLatin1Char('{') + elements.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case Kind::Object:
        return QStringLiteral("value(") + System::FullTypeName(*AsObject().Type) + QLatin1Char(')');
    }
    // Each case above returns, so this is reached just for a kind that has no case.
    return {};
}

namespace detail {

namespace {

// Being noreturn, it can end a switch branch that has no return value. Both places are filled by a
// single arg call, so a "%2" inside the value's own text is not replaced. Text "abc" gives: Cannot
// convert "abc" to an integer.
[[noreturn]] void ThrowCast(const ExpressionValue& value, const char* target)
{
    throw System::InvalidCastException(QStringLiteral("Cannot convert %1 to %2")
                                           .arg(value.ToString(), QString::fromLatin1(target)));
}

// Makes the cast to int64 defined for every double, since casting one that is out of range is
// undefined behaviour. NaN gives 0, 1e300 gives the largest int64, and values in range drop their
// fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
std::int64_t Saturate(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    // The comparison is strict here, unlike the one above, because -2^63 is itself a valid int64
    // while 2^63 is one past the largest.
    if (value < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

} // namespace

std::int64_t ToInt64(const ExpressionValue& value)
{
    switch (value.GetKind()) {
    case ExpressionValue::Kind::Null:
        return 0;
    case ExpressionValue::Kind::Boolean:
        return value.AsBoolean() ? 1 : 0;
    case ExpressionValue::Kind::Integer:
        return value.AsInteger();
    case ExpressionValue::Kind::Real:
        return Saturate(value.AsReal());
    case ExpressionValue::Kind::Text: {
        bool ok = false;
        // The integer parse comes first because a double would lose digits: "9007199254740993" is
        // kept exactly, but as a double it would end in 2. Text such as "2.5" fails here and is
        // parsed as a real below, giving 2. An integer too large for 64 bits also takes that path
        // and saturates. Blank text fails both parses and throws.
        const qlonglong parsed = value.AsText().trimmed().toLongLong(&ok);
        if (ok)
            return parsed;
        const double real = value.AsText().trimmed().toDouble(&ok);
        if (ok)
            return Saturate(real);
        ThrowCast(value, "an integer");
    }
    case ExpressionValue::Kind::DateTime:
        return value.AsDateTime().Ticks();
    case ExpressionValue::Kind::TimeSpan:
        return value.AsTimeSpan().Ticks();
    default:
        ThrowCast(value, "an integer");
    }
}

double ToDouble(const ExpressionValue& value)
{
    switch (value.GetKind()) {
    case ExpressionValue::Kind::Real:
        return value.AsReal();
    case ExpressionValue::Kind::Text: {
        bool ok = false;
        // Text is parsed here and not through ToInt64, which would cut off the fraction.
        const double parsed = value.AsText().trimmed().toDouble(&ok);
        if (!ok)
            ThrowCast(value, "a number");
        return parsed;
    }
    default:
        // Integers beyond 2^53 may be rounded. Kinds that ToInt64 rejects throw from there, so the
        // message says "an integer".
        return static_cast<double>(ToInt64(value));
    }
}

bool ToBoolean(const ExpressionValue& value)
{
    if (value.GetKind() == ExpressionValue::Kind::Boolean)
        return value.AsBoolean();
    // Tested before the fall back to ToInt64, which would truncate 0.5 to 0 and make it false.
    if (value.GetKind() == ExpressionValue::Kind::Real)
        return value.AsReal() != 0;
    return ToInt64(value) != 0;
}

QString ToText(const ExpressionValue& value)
{
    switch (value.GetKind()) {
    case ExpressionValue::Kind::Null:
        // A null QString and not an empty one, so passing the result to ExpressionValue::Text
        // gives the default value again.
        return {};
    case ExpressionValue::Kind::Text:
        // Returned bare, whereas ToString would add quotes. Likewise a Blob is decoded as UTF-8
        // below and not written as hex.
        return value.AsText();
    case ExpressionValue::Kind::Blob:
        return QString::fromUtf8(value.AsBlob());
    case ExpressionValue::Kind::Integer:
        return QString::number(value.AsInteger());
    case ExpressionValue::Kind::Real:
        return QString::number(value.AsReal(), 'g', 17);
    case ExpressionValue::Kind::Boolean:
    case ExpressionValue::Kind::Uuid:
    case ExpressionValue::Kind::DateTime:
    case ExpressionValue::Kind::TimeSpan:
        return value.ToString();
    default:
        ThrowCast(value, "text");
    }
}

QByteArray ToBlob(const ExpressionValue& value)
{
    switch (value.GetKind()) {
    case ExpressionValue::Kind::Null:
        return {};
    case ExpressionValue::Kind::Blob:
        return value.AsBlob();
    case ExpressionValue::Kind::Text:
        // UTF-8 matches the decoding in ToText, so text turned into bytes reads back the same
        // there.
        return value.AsText().toUtf8();
    default:
        ThrowCast(value, "bytes");
    }
}

QUuid ToUuid(const ExpressionValue& value)
{
    switch (value.GetKind()) {
    case ExpressionValue::Kind::Null:
        return {};
    case ExpressionValue::Kind::Uuid:
        return value.AsUuid();
    case ExpressionValue::Kind::Text: {
        const QUuid parsed = QUuid::fromString(value.AsText());
        // QUuid::fromString returns a null UUID for text it cannot read, which looks the same as a
        // parsed zero UUID. Comparing the text tells the two apart.
        if (parsed.isNull() && value.AsText().trimmed() != QStringLiteral("00000000-0000-0000-0000-000000000000"))
            ThrowCast(value, "a GUID");
        return parsed;
    }
    default:
        ThrowCast(value, "a GUID");
    }
}

System::DateTime ToDateTime(const ExpressionValue& value)
{
    switch (value.GetKind()) {
    case ExpressionValue::Kind::Null:
        return System::DateTime::MinValue;
    case ExpressionValue::Kind::DateTime:
        return value.AsDateTime();
    case ExpressionValue::Kind::Text:
        // Text is left wholly to ParseIso, so this branch does not go through ThrowCast.
        return System::DateTime::ParseIso(value.AsText());
    case ExpressionValue::Kind::Integer: {
        const std::int64_t ticks = value.AsInteger();
        // The integer is taken as ticks and must lie within the DateTime range, both ends
        // included; it is checked before the DateTime is built.
        if (ticks < System::DateTime::MinTicks || ticks > System::DateTime::MaxTicks)
            ThrowCast(value, "a date-time");
        return System::DateTime(ticks);
    }
    default:
        ThrowCast(value, "a date-time");
    }
}

System::TimeSpan ToTimeSpan(const ExpressionValue& value)
{
    switch (value.GetKind()) {
    case ExpressionValue::Kind::Null:
        return System::TimeSpan(0);
    case ExpressionValue::Kind::TimeSpan:
        return value.AsTimeSpan();
    case ExpressionValue::Kind::Integer:
        // Taken without a range check, unlike the ticks in ToDateTime. Text and Real have no case
        // here and throw.
        return System::TimeSpan(value.AsInteger());
    default:
        ThrowCast(value, "a time span");
    }
}

} // namespace detail

} // namespace Lumivast::Common::Linq::Expressions
