#pragma once

#include "Lumivast.Common/Serializing/Json/DateTimeOffsetJson.h"
#include "Lumivast.Common/Serializing/Json/JsonPresence.h"
#include "Lumivast.Common/Serializing/Json/JsonTraits.h"
#include "Lumivast.Common/Serializing/Json/JsonValueConverter.h"
#include "Lumivast.Common/Serializing/Json/JsonWriteOptions.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonKinds.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonRecordLayout.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonTextWriter.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonTreeWriter.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonValueReader.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonValueWriter.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <boost/mp11/algorithm.hpp>

#include <memory>
#include <ranges>
#include <string_view>
#include <vector>

namespace Lumivast::Common::Serializing::Json {

//! The one JSON converter of the platform: records described with Boost.Describe to and from
//! JSON, member by member, under the keys and rules of their JsonTraits.
//!
//! Value forms: bool; integers of every width (64 bits exact, as JSON numbers; an unsigned value
//! above the signed range as decimal text), read from a number or a decimal text; float and
//! double (NaN and infinities as "NaN", "Infinity", "-Infinity"); QString (null <-> null,
//! "" <-> ""); QByteArray as base64 (null <-> null); QUuid as lower-case hyphenated text;
//! DateTime as ISO-8601 text ("2024-05-01T10:00:00.0000000Z"; a local time with its offset), read
//! also with a space for "T", fewer fraction digits, an offset or no zone; TimeSpan as
//! "[-][d.]hh:mm:ss[.fffffff]", read also from a number of ticks; described enums as the snake case
//! of the enumerator ("PressureTest" <-> "pressure_test"), read also in other letter case, by the
//! enumerator's name or as a number; other enums as numbers; std::optional and std::shared_ptr
//! (empty <-> null); std::vector, QList and QStringList as arrays; OrderedMap<QString, V> as an
//! object; nested described records; QJsonValue, QJsonObject and QJsonArray as they are; and every
//! type with a JsonValueConverter specialisation.
//!
//! Reading a record: a key the record's own key does not match exactly is matched in other letter
//! case; a missing key leaves the member as it was; JSON null sets a member that can hold null and
//! leaves any other member as it was; unknown keys are ignored; the JsonRequired rules are checked.
//! A value of the wrong kind, a broken rule or malformed text throws System::FormatException whose
//! message names the location ("$.data[3].created_at"). Stateless and thread-safe.
class JsonConverter final
{
public:
    JsonConverter() = delete;

    //! The JSON value of any supported value.
    template <typename T>
    [[nodiscard]] static QJsonValue ToJsonValue(const T& value, const JsonWriteOptions& options = {})
    {
        detail::JsonTreeWriter sink;
        const detail::JsonPath root;
        detail::WriteValue(sink, value, root, options);
        return sink.TakeResult();
    }

    //! The JSON object of a record (or a pointer to one, an ordered map, an object). Throws
    //! ArgumentNullException for a null pointer, which has no object form.
    template <typename T>
    [[nodiscard]] static QJsonObject ToJson(const T& value, const JsonWriteOptions& options = {})
    {
        if constexpr (detail::IsSharedPtr<T>) {
            if (!value)
                throw System::ArgumentNullException(QStringLiteral("value"));
            return ToJson(*value, options);
        } else {
            static_assert(detail::DescribedRecord<T> || detail::IsStringMap<T>
                              || std::same_as<T, QJsonObject>,
                          "ToJson writes records and maps; use ToJsonValue for other values");
            return ToJsonValue(value, options).toObject();
        }
    }

    //! The JSON array of a sequence of values.
    template <std::ranges::input_range Range>
    [[nodiscard]] static QJsonArray ToJsonArray(const Range& values, const JsonWriteOptions& options = {})
    {
        QJsonArray array;
        const detail::JsonPath root;
        qsizetype index = 0;
        for (const auto& value : values) {
            detail::JsonTreeWriter sink;
            const detail::JsonPath elementPath(root, index++);
            detail::WriteValue(sink, value, elementPath, options);
            array.append(sink.TakeResult());
        }
        return array;
    }

    //! Reads the members of target from the object; missing keys leave members as they are.
    //! presence, when given, receives the keys of target that were in the object.
    template <typename T>
    static void FromJson(const QJsonObject& json, T& target, JsonPresence* presence = nullptr)
    {
        const detail::JsonPath root;
        if constexpr (detail::DescribedRecord<T> && !detail::CustomConverted<T>) {
            detail::ReadRecord(json, target, root, presence);
        } else if constexpr (detail::IsSharedPtr<T>) {
            auto value = std::make_shared<typename T::element_type>();
            FromJson(json, *value, presence);
            target = std::move(value);
        } else {
            if (presence) {
                for (auto it = json.constBegin(); it != json.constEnd(); ++it)
                    presence->MarkPresent(it.key(), it.value().isNull());
            }
            detail::ReadValue(QJsonValue(json), target, root);
        }
    }

    //! A new value read from the object; missing keys keep the value's defaults.
    template <typename T>
    [[nodiscard]] static T FromJson(const QJsonObject& json, JsonPresence* presence = nullptr)
    {
        T value{};
        FromJson(json, value, presence);
        return value;
    }

    //! A new value of any supported type read from a JSON value.
    template <typename T>
    [[nodiscard]] static T FromJsonValue(const QJsonValue& json)
    {
        T value{};
        const detail::JsonPath root;
        detail::ReadValue(json, value, root);
        return value;
    }

    //! The values of an array. presences, when given, receives one JsonPresence per element that
    //! is an object (an empty one for any other element).
    template <typename T>
    [[nodiscard]] static std::vector<T> FromJsonArray(const QJsonArray& json,
                                                      std::vector<JsonPresence>* presences = nullptr)
    {
        std::vector<T> values;
        values.reserve(std::size_t(json.size()));
        if (presences) {
            presences->clear();
            presences->resize(std::size_t(json.size()));
        }
        const detail::JsonPath root;
        for (qsizetype i = 0; i < json.size(); ++i) {
            const detail::JsonPath elementPath(root, i);
            const QJsonValue element = json.at(i);
            T value{};
            if (presences && element.isObject()) {
                if constexpr (detail::DescribedRecord<T> && !detail::CustomConverted<T>)
                    detail::ReadRecord(element.toObject(), value, elementPath, &(*presences)[std::size_t(i)]);
                else if constexpr (detail::IsSharedPtr<T> && detail::DescribedRecord<typename T::element_type>) {
                    value = std::make_shared<typename T::element_type>();
                    detail::ReadRecord(element.toObject(), *value, elementPath, &(*presences)[std::size_t(i)]);
                } else
                    detail::ReadValue(element, value, elementPath);
            } else {
                detail::ReadValue(element, value, elementPath);
            }
            values.push_back(std::move(value));
        }
        return values;
    }

    //! The compact UTF-8 JSON text of a value, without a byte-order mark. Members appear in
    //! declaration order (base members first), ordered maps in their order.
    template <typename T>
    [[nodiscard]] static QByteArray Serialize(const T& value, const JsonWriteOptions& options = {})
    {
        detail::JsonTextWriter sink;
        const detail::JsonPath root;
        detail::WriteValue(sink, value, root, options);
        return sink.TakeResult();
    }

    //! A value read from JSON text: UTF-8, a byte-order mark allowed, any JSON value at the top.
    //! Malformed text throws System::FormatException.
    template <typename T>
    [[nodiscard]] static T Deserialize(const QByteArray& text, JsonPresence* presence = nullptr)
    {
        T value{};
        Deserialize(text, value, presence);
        return value;
    }

    //! Reads target from JSON text, as FromJson does from an object.
    template <typename T>
    static void Deserialize(const QByteArray& text, T& target, JsonPresence* presence = nullptr)
    {
        const QJsonValue json = Parse(text);
        if (json.isObject()) {
            FromJson(json.toObject(), target, presence);
        } else {
            const detail::JsonPath root;
            detail::ReadValue(json, target, root);
        }
    }

    //! The one JSON value of a text; throws System::FormatException naming the offset of the
    //! first error.
    [[nodiscard]] static QJsonValue Parse(const QByteArray& text);

    //! The JSON key of a record's member, by its declared name; a null text when the member is
    //! ignored. Throws ArgumentException when the record has no such member.
    template <detail::DescribedRecord T>
    [[nodiscard]] static QString KeyOf(std::string_view memberName)
    {
        const auto& layout = detail::JsonRecordLayout<T>::Get();
        std::size_t index = 0;
        const QString* key = nullptr;
        bool found = false;
        boost::mp11::mp_for_each<detail::RecordMembers<T>>([&](auto member) {
            const auto& entry = layout.Entries[index++];
            if (!found && std::string_view(member.name) == memberName) {
                found = true;
                key = entry.Ignore ? nullptr : &entry.Key;
            }
        });
        if (!found)
            throw System::ArgumentException(
                QStringLiteral("%1 has no member %2.")
                    .arg(System::FullTypeName<T>(), QString::fromUtf8(memberName.data(), qsizetype(memberName.size()))),
                QStringLiteral("memberName"));
        return key ? *key : QString();
    }

    //! The JSON key of a record's member, by member pointer (`KeyOf<Mould>(&Mould::CreatedAt)`).
    template <detail::DescribedRecord T, typename M, typename C>
    [[nodiscard]] static QString KeyOf(M C::*member)
    {
        static_assert(std::is_base_of_v<C, T>, "The member does not belong to the record");
        const char* name = nullptr;
        boost::mp11::mp_for_each<detail::RecordMembers<T>>([&](auto described) {
            if constexpr (std::is_same_v<std::remove_const_t<decltype(described.pointer)>, M C::*>) {
                if (!name && described.pointer == member)
                    name = described.name;
            }
        });
        if (!name)
            throw System::ArgumentException(
                QStringLiteral("The member is not described in %1.").arg(System::FullTypeName<T>()),
                QStringLiteral("member"));
        return KeyOf<T>(name);
    }

    //! The keys of a record's travelling members, in declaration order.
    template <detail::DescribedRecord T>
    [[nodiscard]] static QStringList Keys()
    {
        QStringList keys;
        for (const auto& entry : detail::JsonRecordLayout<T>::Get().Entries)
            if (!entry.Ignore)
                keys.append(entry.Key);
        return keys;
    }
};

} // namespace Lumivast::Common::Serializing::Json
