/*
 * Walks a C++ value and reports it to a sink as begin, key, value and end calls, with the rule for
 * each type chosen at compile time. WriteValue handles one value and recurses into containers, and
 * WriteRecord goes through the members of a record. IsJsonNull is asked before a key is written,
 * because a sink cannot take a key back. The path serves only to locate errors.
 */
#pragma once

#include "Lumivast.Common/Serializing/Json/JsonWriteOptions.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonEnumNames.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonKinds.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonPath.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonRecordLayout.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonScalars.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <boost/mp11/algorithm.hpp>

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Lumivast::Common::Serializing::Json::detail {

// The writer walks a value once and feeds a sink (JsonTreeWriter or JsonTextWriter), so the
// QJsonValue form and the text form come from the same rules.

template <typename Sink, typename T>
void WriteValue(Sink& sink, const T& value, const JsonPath& path, const JsonWriteOptions& options);

//! Whether a value is written as JSON null.
template <typename T>
bool IsJsonNull(const T& value)
{
    // Runs the whole conversion just to test for null, so a member with its own converter is
    // converted twice. Write must therefore give the same answer both times and have no side
    // effects.
    if constexpr (CustomConverted<T>)
        return JsonValueConverter<T>::Write(value).isNull();
    else if constexpr (IsOptional<T>)
        return !value.has_value();
    else if constexpr (IsSharedPtr<T>)
        return value == nullptr;
    else if constexpr (std::same_as<T, QString> || std::same_as<T, QByteArray>)
        return value.isNull();
    else if constexpr (std::same_as<T, QJsonValue>)
        return value.isNull() || value.isUndefined();
    else
        return false;
}

template <typename Sink, DescribedRecord T>
void WriteRecord(Sink& sink, const T& record, const JsonPath& path, const JsonWriteOptions& options)
{
    const auto& layout = JsonRecordLayout<T>::Get();
    sink.BeginObject();
    std::size_t index = 0;
    boost::mp11::mp_for_each<RecordMembers<T>>([&](auto member) {
        // The index moves on before the Ignore check, to keep layout.Entries in step with
        // RecordMembers.
        const auto& entry = layout.Entries[index++];
        if (entry.Ignore)
            return;
        const auto& value = record.*member.pointer;
        const JsonPath memberPath(path, entry.Key);
        // Decided before sink.Key, so an omitted member leaves no key without a value. A forbidden
        // null throws with the object still open, and the sink's content is then incomplete.
        if (IsJsonNull(value)) {
            switch (entry.Required) {
            case JsonRequired::Always:
            case JsonRequired::DisallowNull:
                ThrowNullWrite(memberPath);
            case JsonRequired::AllowNull:
                break;
            case JsonRequired::Default:
                // The option affects only members with the Default rule; an AllowNull member is
                // written as null even when nulls are omitted, since reading requires its key.
                if (options.OmitNullMembers)
                    return;
                break;
            }
        }
        sink.Key(entry.Key);
        WriteValue(sink, value, memberPath, options);
    });
    sink.EndObject();
}

template <typename Sink, typename T>
void WriteValue(Sink& sink, const T& value, const JsonPath& path, const JsonWriteOptions& options)
{
    if constexpr (CustomConverted<T>) {
        sink.Value(JsonValueConverter<T>::Write(value));
    } else if constexpr (std::same_as<T, QJsonValue>) {
        // Inserting an undefined value into a QJsonObject removes the key, so it is turned into
        // null to keep the tree form equal to the text form.
        sink.Value(value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
    } else if constexpr (std::same_as<T, QJsonObject> || std::same_as<T, QJsonArray>) {
        sink.Value(QJsonValue(value));
    } else if constexpr (std::same_as<T, bool>) {
        sink.Value(QJsonValue(value));
    } else if constexpr (std::integral<T>) {
        // Every signed type and every unsigned type below 64 bits fits qint64, for example
        // 4294967295 from 32 bits. Only 64-bit unsigned values can exceed it and need
        // WriteUnsigned.
        if constexpr (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t))
            sink.Value(QJsonValue(qint64(value)));
        else
            sink.Value(WriteUnsigned(std::uint64_t(value)));
    } else if constexpr (std::same_as<T, float>) {
        sink.Value(WriteFloat(value));
    } else if constexpr (std::floating_point<T>) {
        sink.Value(WriteDouble(double(value)));
    } else if constexpr (std::same_as<T, QString>) {
        sink.Value(WriteString(value));
    } else if constexpr (std::same_as<T, QByteArray>) {
        sink.Value(WriteBytes(value));
    } else if constexpr (std::same_as<T, QUuid>) {
        sink.Value(WriteUuid(value));
    } else if constexpr (std::same_as<T, System::DateTime>) {
        sink.Value(WriteDateTime(value));
    } else if constexpr (std::same_as<T, System::TimeSpan>) {
        sink.Value(WriteTimeSpan(value));
    } else if constexpr (DescribedEnum<T>) {
        // A value without an enumerator (flags, a newer server's value) keeps its number.
        if (const QString* key = JsonEnumNames<T>::Get().KeyOf(value))
            sink.Value(QJsonValue(*key));
        else
            WriteValue(sink, static_cast<std::underlying_type_t<T>>(value), path, options);
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(sink, static_cast<std::underlying_type_t<T>>(value), path, options);
    } else if constexpr (IsOptional<T>) {
        if (value)
            WriteValue(sink, *value, path, options);
        else
            sink.Value(QJsonValue(QJsonValue::Null));
    } else if constexpr (IsSharedPtr<T>) {
        if (value)
            WriteValue(sink, *value, path, options);
        else
            sink.Value(QJsonValue(QJsonValue::Null));
    } else if constexpr (IsSequence<T>) {
        sink.BeginArray();
        qsizetype index = 0;
        // Null elements are written even when null members are omitted, because dropping one would
        // shift the index of those after it.
        for (const auto& element : value) {
            const JsonPath elementPath(path, index++);
            WriteValue(sink, element, elementPath, options);
        }
        sink.EndArray();
    } else if constexpr (IsStringMap<T>) {
        sink.BeginObject();
        for (const auto& [key, element] : value) {
            // Map entries follow the omit option like Default members, so a map holding a null
            // under "b" loses that key and reads back without it.
            if (options.OmitNullMembers && IsJsonNull(element))
                continue;
            const JsonPath elementPath(path, key);
            sink.Key(key);
            WriteValue(sink, element, elementPath, options);
        }
        sink.EndObject();
    } else if constexpr (DescribedRecord<T>) {
        WriteRecord(sink, value, path, options);
    } else {
        static_assert(AlwaysFalse<T>, "The type has no JSON form: describe it with Boost.Describe "
                                      "or specialise JsonValueConverter for it");
    }
}

} // namespace Lumivast::Common::Serializing::Json::detail
