/*
 * Reads a decimal from a single JSON value, choosing the conversion by the token's type. Numbers
 * and strings are converted, null depends on the requested type, and the remaining tokens end in
 * one shared exception that names them. Errors from parsing a string pass through unchanged.
 */
#include "Lumivast.Common/Util/JsonConverters/Converters/JsonDecimalConverter.h"

#include "Lumivast.Common/Serializing/JsonException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QCborValue>

namespace Lumivast::Common::Util::JsonConverters::Converters {

using Types::Decimal;

namespace {

QString TokenTypeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
        return QStringLiteral("Null");
    case QJsonValue::Bool:
        return QStringLiteral("Boolean");
    case QJsonValue::Double:
        return QStringLiteral("Float");
    case QJsonValue::String:
        return QStringLiteral("String");
    case QJsonValue::Array:
        return QStringLiteral("Array");
    case QJsonValue::Object:
        return QStringLiteral("Object");
    case QJsonValue::Undefined:
        return QStringLiteral("Undefined");
    }
    // Reached only for a value outside the enumerators listed; the switch has no default, so
    // compilers can warn when one is missing.
    return QStringLiteral("None");
}

} // namespace

bool JsonDecimalConverter::CanConvert(const std::type_info& objectType) const noexcept
{
    // The optional is a type of its own to typeid, so it needs its own comparison.
    return objectType == typeid(Decimal) || objectType == typeid(std::optional<Decimal>);
}

std::optional<Decimal> JsonDecimalConverter::ReadJson(const QJsonValue& reader,
                                                      const std::type_info& objectType) const
{
    switch (reader.type()) {
    case QJsonValue::Double: {
        // QJsonValue reports whole and fractional numbers alike as Double; the CBOR value tells
        // them apart, so 42 skips the conversion through FromDouble.
        const QCborValue number = QCborValue::fromJsonValue(reader);
        if (number.isInteger()) {
            return Decimal(number.toInteger());
        }
        return Decimal::FromDouble(reader.toDouble());
    }
    case QJsonValue::String:
        return Decimal::Parse(reader.toString());
    case QJsonValue::Null:
        // A plain Decimal cannot express null, so that request leaves the switch and throws with
        // "Null".
        if (objectType == typeid(std::optional<Decimal>)) {
            return std::nullopt;
        }
        break;
    default:
        break;
    }
    throw Serializing::JsonSerializationException(QStringLiteral("Unexpected token type: ")
                                                  + TokenTypeName(reader.type()));
}

void JsonDecimalConverter::WriteJson(QJsonValue&, const std::optional<Decimal>&) const
{
    throw System::NotImplementedException();
}

} // namespace Lumivast::Common::Util::JsonConverters::Converters
