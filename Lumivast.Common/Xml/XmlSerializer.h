#pragma once

#include "Lumivast.Common/Serializing/ValueCodec.h"
#include "Lumivast.Common/Xml/detail/XmlNodeText.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Lumivast::Common::Xml {

//! The XML form of values of T (see detail/XmlNodeText.h for the format and ValueCodec.h for the
//! supported types). Stateless: a serializer may be shared between threads.
template <typename T>
class XmlSerializer
{
public:
    //! Writes the value as an element at the writer's position; the writer's settings decide
    //! indentation, the caller the document around it.
    void Serialize(QXmlStreamWriter& writer, const T& value) const
    {
        detail::WriteRootElement(writer, Serializing::ToValueNode(value));
    }

    //! Reads the next element, which must be named after T. Malformed XML, another element and
    //! content that does not fit T throw InvalidOperationException with the cause inside.
    [[nodiscard]] T Deserialize(QXmlStreamReader& reader) const
    {
        return FromNode(detail::ReadElement(reader, Serializing::ValueElementName<T>()));
    }

    //! The whole document text: the declaration, then the value's element.
    [[nodiscard]] QString Serialize(const T& value, bool indent) const
    {
        return detail::WriteDocument(Serializing::ToValueNode(value), indent);
    }

    [[nodiscard]] T Deserialize(const QString& text) const
    {
        return FromNode(detail::ReadDocument(text, Serializing::ValueElementName<T>()));
    }

private:
    static T FromNode(const Serializing::ValueNode& node)
    {
        T value{};
        try {
            Serializing::ReadValueNode(node, value);
        } catch (const System::FormatException&) {
            detail::ThrowDocumentError(std::current_exception());
        }
        return value;
    }
};

} // namespace Lumivast::Common::Xml
