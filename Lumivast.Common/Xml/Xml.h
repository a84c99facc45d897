#pragma once

#include "Lumivast.Common/Xml/XmlSerializer.h"

#include <QString>

namespace Lumivast::Common::Xml {

//! One-call XML writing and parsing of values. The type is the template argument: a text never
//! chooses which type is created.
class Xml
{
public:
    Xml() = delete;

    //! A new XML serializer for T.
    template <typename T>
    [[nodiscard]] static XmlSerializer<T> SerializerForType()
    {
        return XmlSerializer<T>();
    }

    //! The value of T in `input`; InvalidOperationException for malformed or unfitting XML.
    template <typename T>
    [[nodiscard]] static T Parse(const QString& input)
    {
        return SerializerForType<T>().Deserialize(input);
    }

    //! The XML declaration (naming UTF-16, the encoding of the returned text) followed by the
    //! value's element, without indentation.
    template <typename T>
    [[nodiscard]] static QString Write(const T& obj)
    {
        return SerializerForType<T>().Serialize(obj, false);
    }
};

} // namespace Lumivast::Common::Xml
