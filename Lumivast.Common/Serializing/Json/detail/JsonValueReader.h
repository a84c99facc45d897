/*
 * Turns a QJsonValue into a C++ value, with the rule for each type chosen at compile time.
 * ReadValue handles one value and calls itself for elements, optionals and pointers, while
 * ReadRecord matches the keys of an object to the members of a record and calls ReadValue for each
 * one found. The path grows by a key or an index on the way down, so an error can name the exact
 * place. Records are filled in place, whereas sequences and maps are built aside and replace the
 * target only when complete.
 */
#pragma once

#include "Lumivast.Common/Serializing/Json/JsonPresence.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonEnumNames.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonKinds.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonPath.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonRecordLayout.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonScalars.h"
#include "Lumivast.Common/System/TypeName.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <boost/mp11/algorithm.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

namespace Lumivast::Common::Serializing::Json::detail {

template <typename T>
void ReadValue(const QJsonValue& json, T& target, const JsonPath& path);

//! The member of an object for a key: the key itself, else the one key of the object that
//! differs from it only in letter case and is no member's own key.
template <typename Layout>
QJsonObject::const_iterator FindIgnoringCase(const QJsonObject& json, const Layout& layout,
                                             const QString& key)
{
    // The first match in the object's own order wins. Keys that belong to members are passed over,
    // so with members "id" and "ID" the key "ID" never fills "id".
    for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
        if (!layout.Keys.contains(it.key()) && it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it;
    }
    return json.constEnd();
}

//! Reads the members of a record from an object. Missing keys leave their members as they are;
//! so does null for members that cannot hold null. Unknown keys are ignored.
template <DescribedRecord T>
void ReadRecord(const QJsonObject& json, T& record, const JsonPath& path, JsonPresence* presence)
{
    using Layout = JsonRecordLayout<T>;
    const Layout& layout = Layout::Get();

    // Holds the position of each member's key, in the order of layout.Entries. The iterators point
    // into json, which must stay unchanged until the members are read.
    std::array<QJsonObject::const_iterator, Layout::MemberCount> found;
    qsizetype exactMatches = 0;
    for (std::size_t i = 0; i < Layout::MemberCount; ++i) {
        // The end iterator stands for both an ignored member and a key not found, which is why the
        // second pass checks Ignore again.
        found[i] = layout.Entries[i].Ignore ? json.constEnd() : json.constFind(layout.Entries[i].Key);
        exactMatches += found[i] != json.constEnd() ? 1 : 0;
    }
    // Keys in other letter case are looked for only when some key of the object is no member's.
    if (exactMatches < json.size()) {
        for (std::size_t i = 0; i < Layout::MemberCount; ++i)
            if (found[i] == json.constEnd() && !layout.Entries[i].Ignore)
                found[i] = FindIgnoringCase(json, layout, layout.Entries[i].Key);
    }

    std::size_t index = 0;
    boost::mp11::mp_for_each<RecordMembers<T>>([&](auto member) {
        // The index advances for ignored members too, since RecordMembers and layout.Entries must
        // stay in step. A return inside this lambda ends the work for one member only.
        const std::size_t i = index++;
        const auto& entry = layout.Entries[i];
        if (entry.Ignore)
            return;
        const JsonPath memberPath(path, entry.Key);
        if (found[i] == json.constEnd()) {
            // Always and AllowNull demand the key, while Always and DisallowNull reject null
            // below. So a DisallowNull member may be missing but not null, and an AllowNull member
            // the reverse.
            if (entry.Required == JsonRequired::Always || entry.Required == JsonRequired::AllowNull)
                ThrowMissingKey(memberPath);
            return;
        }
        const QJsonValue value = found[i].value();
        const bool isNull = value.isNull();
        if (isNull
            && (entry.Required == JsonRequired::Always || entry.Required == JsonRequired::DisallowNull))
            ThrowNullKey(memberPath);
        // Marked under the member's own key, even if the object spelt it in another case, and
        // before the null check, so a null that leaves the member unchanged still counts as
        // present.
        if (presence)
            presence->MarkPresent(entry.Key, isNull);
        using Member = std::remove_cvref_t<decltype(record.*member.pointer)>;
        if (isNull && !AcceptsNull<Member>)
            return;
        ReadValue(value, record.*member.pointer, memberPath);
    });
    // Runs once all members are read. If a member throws, this step is skipped and the members
    // read before it keep their new values.
    RunAfterRead<T>(record, json);
}

template <typename T>
void ReadValue(const QJsonValue& json, T& target, const JsonPath& path)
{
    // The order of the branches matters: a type's own converter wins over the built-in rules, and
    // bool is tested before the integers because it is an integral type as well.
    if constexpr (CustomConverted<T>) {
        try {
            JsonValueConverter<T>::Read(json, target);
        } catch (const System::FormatException& error) {
            // The converter is not given the path, so the location is added here. Other exception
            // types pass through unchanged.
            RethrowWithPath(path, error);
        }
    } else if constexpr (std::same_as<T, QJsonValue>) {
        target = json;
    } else if constexpr (std::same_as<T, QJsonObject>) {
        if (!json.isObject())
            ThrowUnexpected(path, QStringLiteral("an object"), json);
        target = json.toObject();
    } else if constexpr (std::same_as<T, QJsonArray>) {
        if (!json.isArray())
            ThrowUnexpected(path, QStringLiteral("an array"), json);
        target = json.toArray();
    } else if constexpr (std::same_as<T, bool>) {
        target = ReadBool(json, path);
    } else if constexpr (std::integral<T> && std::is_signed_v<T>) {
        // The limits of T are passed along, so the cast cannot lose digits: 300 is out of range
        // for an 8-bit target and is not wrapped to 44.
        target = static_cast<T>(ReadSigned(json, path, std::numeric_limits<T>::min(),
                                           std::numeric_limits<T>::max()));
    } else if constexpr (std::integral<T>) {
        target = static_cast<T>(ReadUnsigned(json, path, std::numeric_limits<T>::max()));
    } else if constexpr (std::same_as<T, float>) {
        target = ReadFloat(json, path);
    } else if constexpr (std::floating_point<T>) {
        target = static_cast<T>(ReadDouble(json, path));
    } else if constexpr (std::same_as<T, QString>) {
        target = ReadString(json, path);
    } else if constexpr (std::same_as<T, QByteArray>) {
        target = ReadBytes(json, path);
    } else if constexpr (std::same_as<T, QUuid>) {
        target = ReadUuid(json, path);
    } else if constexpr (std::same_as<T, System::DateTime>) {
        target = ReadDateTime(json, path);
    } else if constexpr (std::same_as<T, System::TimeSpan>) {
        target = ReadTimeSpan(json, path);
    } else if constexpr (std::is_enum_v<T>) {
        using Underlying = std::underlying_type_t<T>;
        if constexpr (DescribedEnum<T>) {
            if (json.isString()) {
                if (const T* value = JsonEnumNames<T>::Get().Find(json.toString())) {
                    target = *value;
                    return;
                }
                // A number in a text ("2") reads as the number; any other text is unknown.
                bool isNumber = false;
                (void)json.toString().toLongLong(&isNumber);
                if (!isNumber)
                    ThrowUnexpected(path, QStringLiteral("a name of %1").arg(System::FullTypeName<T>()),
                                    json);
            }
        }
        // Reached by enums without a description, by JSON numbers, and by texts such as "2" that
        // name no enumerator. The range of the underlying type is checked, but a number without an
        // enumerator is accepted.
        Underlying number{};
        ReadValue(json, number, path);
        target = static_cast<T>(number);
    } else if constexpr (IsOptional<T>) {
        if (json.isNull()) {
            target.reset();
        } else {
            // Starts from a fresh value, so a record inside an optional does not keep members of
            // the one held before, unlike a record that is a direct member.
            typename T::value_type value{};
            ReadValue(json, value, path);
            target = std::move(value);
        }
    } else if constexpr (IsSharedPtr<T>) {
        // Always a new object: the one held before may be shared with others.
        if (json.isNull()) {
            target.reset();
        } else {
            auto value = std::make_shared<typename T::element_type>();
            ReadValue(json, *value, path);
            target = std::move(value);
        }
    } else if constexpr (IsSequence<T>) {
        if (!json.isArray())
            ThrowUnexpected(path, QStringLiteral("an array"), json);
        const QJsonArray array = json.toArray();
        // Filled apart from the target, so a bad element at index 2 throws while the target still
        // holds its old elements. On success the old elements are replaced, not appended to.
        T result;
        result.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const JsonPath elementPath(path, i);
            typename T::value_type element{};
            ReadValue(array.at(i), element, elementPath);
            result.push_back(std::move(element));
        }
        target = std::move(result);
    } else if constexpr (IsStringMap<T>) {
        if (!json.isObject())
            ThrowUnexpected(path, QStringLiteral("an object"), json);
        const QJsonObject object = json.toObject();
        T result;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QString key = it.key();
            const JsonPath elementPath(path, key);
            typename T::mapped_type element{};
            ReadValue(it.value(), element, elementPath);
            result.InsertOrAssign(key, std::move(element));
        }
        target = std::move(result);
    } else if constexpr (DescribedRecord<T>) {
        if (!json.isObject())
            ThrowUnexpected(path, QStringLiteral("an object"), json);
        // Nested records pass no presence, so the caller's JsonPresence covers only the keys of
        // the outermost record.
        ReadRecord(json.toObject(), target, path, nullptr);
    } else {
        static_assert(AlwaysFalse<T>, "The type has no JSON form: describe it with Boost.Describe "
                                      "or specialise JsonValueConverter for it");
    }
}

} // namespace Lumivast::Common::Serializing::Json::detail
