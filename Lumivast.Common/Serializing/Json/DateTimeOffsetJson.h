/*
 * Lets the JSON reader and writer handle points in time as ISO text through a JsonValueConverter
 * specialisation.
 */
#pragma once

#include "Lumivast.Common/Serializing/Json/JsonValueConverter.h"
#include "Lumivast.Common/System/DateTimeOffset.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QJsonValue>

namespace Lumivast::Common::Serializing::Json {

//! A point in time with offset as ISO-8601 text with its offset ("2024-05-01T12:00:00.0000000+02:00").
template <>
struct JsonValueConverter<System::DateTimeOffset>
{
    static QJsonValue Write(const System::DateTimeOffset& value) { return value.ToIsoString(); }
    static void Read(const QJsonValue& json, System::DateTimeOffset& value)
    {
        // Null leaves the target as it was, because this type has no empty state to take.
        if (json.isNull())
            return;
        // Checked explicitly because toString() would turn a number or object into an empty string
        // and hide the wrong kind.
        if (!json.isString())
            throw System::FormatException(QStringLiteral("A point in time must be ISO-8601 text."));
        value = System::DateTimeOffset::ParseIso(json.toString());
    }
};

} // namespace Lumivast::Common::Serializing::Json
