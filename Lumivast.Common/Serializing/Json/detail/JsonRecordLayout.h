/*
 * Works out the JSON key and rules of a record's members by joining its description with the
 * JsonTraits of the record and of its public described bases. A static assertion checks at compile
 * time that the traits entries name real members; JsonRecordLayout::Get then builds the table on
 * first use, asking FindMemberTraits about each member. RunAfterRead walks the same bases in the
 * opposite order, bases before the record itself.
 */
#pragma once

#include "Lumivast.Common/Serializing/Json/JsonTraits.h"
#include "Lumivast.Common/Serializing/Json/SnakeCase.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonKinds.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

#include <boost/describe/bases.hpp>
#include <boost/mp11/algorithm.hpp>

#include <array>
#include <string_view>

namespace Lumivast::Common::Serializing::Json::detail {

template <typename T>
concept HasMemberTraits = requires { JsonTraits<T>::Members; };

//! Whether every entry of the traits of T and of its described bases names a member.
template <typename T>
consteval bool TraitsNameOnlyMembers()
{
    bool valid = true;
    if constexpr (HasMemberTraits<T>) {
        for (const JsonMemberTraits& entry : JsonTraits<T>::Members) {
            bool found = false;
            boost::mp11::mp_for_each<RecordMembers<T>>(
                [&](auto member) { found = found || std::string_view(member.name) == entry.Member; });
            valid = valid && found;
        }
    }
    if constexpr (boost::describe::has_describe_bases<T>::value) {
        // A base's entries are checked against the base's own members, so they cannot name a
        // member that only the derived record declares.
        boost::mp11::mp_for_each<boost::describe::describe_bases<T, boost::describe::mod_public>>(
            [&](auto base) { valid = valid && TraitsNameOnlyMembers<typename decltype(base)::type>(); });
    }
    return valid;
}

//! The traits entry of a member: the record's own first, then its bases' in declaration order.
template <typename T>
const JsonMemberTraits* FindMemberTraits(std::string_view member)
{
    if constexpr (HasMemberTraits<T>) {
        // The first match wins whole and entries are not merged: if the record's own entry sets
        // only Required, a Key given for that member in a base's traits no longer applies and the
        // default key is used.
        for (const JsonMemberTraits& entry : JsonTraits<T>::Members)
            if (entry.Member == member)
                return &entry;
    }
    const JsonMemberTraits* found = nullptr;
    if constexpr (boost::describe::has_describe_bases<T>::value) {
        boost::mp11::mp_for_each<boost::describe::describe_bases<T, boost::describe::mod_public>>(
            [&](auto base) {
                // mp_for_each cannot stop early, so this test keeps a later base from replacing
                // the first match.
                if (!found)
                    found = FindMemberTraits<typename decltype(base)::type>(member);
            });
    }
    return found;
}

//! Runs AfterRead of the traits of T's bases, then of T's own.
template <typename T, typename Record>
void RunAfterRead(Record& record, const QJsonObject& json)
{
    if constexpr (boost::describe::has_describe_bases<T>::value) {
        boost::mp11::mp_for_each<boost::describe::describe_bases<T, boost::describe::mod_public>>(
            [&](auto base) { RunAfterRead<typename decltype(base)::type>(record, json); });
    }
    if constexpr (requires(T& target) { JsonTraits<T>::AfterRead(target, json); })
        JsonTraits<T>::AfterRead(record, json);
}

//! The JSON keys and rules of a record's members, in description order, worked out once per
//! record type.
template <DescribedRecord T>
struct JsonRecordLayout
{
    static_assert(TraitsNameOnlyMembers<T>(),
                  "JsonTraits name a member that the described record does not have");

    static constexpr std::size_t MemberCount = boost::mp11::mp_size<RecordMembers<T>>::value;

    // Entries run parallel to RecordMembers by index. An ignored member keeps its slot, or the
    // entries after it would belong to the wrong members.
    struct Entry
    {
        QString Key;
        JsonRequired Required = JsonRequired::Default;
        bool Ignore = false;
    };

    std::array<Entry, MemberCount> Entries;
    //! The keys of the members that travel.
    QSet<QString> Keys;

    static const JsonRecordLayout& Get()
    {
        // If Build throws, the static stays uninitialised and the next call builds again, so a key
        // clash is reported on each use.
        static const JsonRecordLayout layout = Build();
        return layout;
    }

private:
    static JsonRecordLayout Build()
    {
        JsonRecordLayout layout;
        std::size_t index = 0;
        boost::mp11::mp_for_each<RecordMembers<T>>([&](auto member) {
            Entry& entry = layout.Entries[index++];
            const JsonMemberTraits* traits = FindMemberTraits<T>(member.name);
            entry.Key = traits && !traits->Key.empty()
                            ? QString::fromUtf8(traits->Key.data(), qsizetype(traits->Key.size()))
                            : DefaultJsonKey(QString::fromLatin1(member.name));
            if (traits) {
                entry.Required = traits->Required;
                entry.Ignore = traits->Ignore;
            }
            // An ignored member leaves before the clash check, so another member may take its key.
            if (entry.Ignore)
                return;
            // Members such as "FooBar" and "foo_bar" both default to "foo_bar" and clash here, at
            // run time.
            if (layout.Keys.contains(entry.Key))
                throw System::InvalidOperationException(
                    QStringLiteral("Two members of %1 have the JSON key '%2'.")
                        .arg(System::FullTypeName<T>(), entry.Key));
            layout.Keys.insert(entry.Key);
        });
        return layout;
    }
};

} // namespace Lumivast::Common::Serializing::Json::detail
