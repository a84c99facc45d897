#pragma once

#include "Lumivast.Common/Serializing/Json/SnakeCase.h"
#include "Lumivast.Common/Serializing/Json/detail/JsonKinds.h"

#include <QString>

#include <boost/mp11/algorithm.hpp>

#include <vector>

namespace Lumivast::Common::Serializing::Json::detail {

//! The JSON names of a described enumeration: the snake case of each enumerator's name.
template <DescribedEnum E>
struct JsonEnumNames
{
    struct Entry
    {
        E Value;
        QString Key;
        QString Name;
    };

    std::vector<Entry> Entries;

    static const JsonEnumNames& Get()
    {
        static const JsonEnumNames names = [] {
            JsonEnumNames result;
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto enumerator) {
                const QString name = QString::fromLatin1(enumerator.name);
                result.Entries.push_back(Entry{enumerator.value, ToSnakeCase(name), name});
            });
            return result;
        }();
        return names;
    }

    //! The key of the first enumerator with the value, or null when none has it.
    [[nodiscard]] const QString* KeyOf(E value) const
    {
        for (const Entry& entry : Entries)
            if (entry.Value == value)
                return &entry.Key;
        return nullptr;
    }

    //! The enumerator whose key is the text; else one whose key or name differs from it only in
    //! letter case. Null when there is none.
    [[nodiscard]] const E* Find(const QString& text) const
    {
        for (const Entry& entry : Entries)
            if (entry.Key == text)
                return &entry.Value;
        for (const Entry& entry : Entries)
            if (entry.Key.compare(text, Qt::CaseInsensitive) == 0
                || entry.Name.compare(text, Qt::CaseInsensitive) == 0)
                return &entry.Value;
        return nullptr;
    }
};

} // namespace Lumivast::Common::Serializing::Json::detail
