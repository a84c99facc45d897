#pragma once

#include "Lumivast.Common/Serializing/ValueCodec.h"
#include "Lumivast.Common/Xml/detail/XmlNodeText.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Lumivast::Common::Xml {

//! The XML form of values of T, the format of every XML serializer here:
//!
//!     <?xml version="1.0" encoding="utf-16"?>
//!     <Mould xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
//!       <Name>M-17</Name>
//!       <Weight>12.5</Weight>
//!       <Tags>
//!         <string>steel</string>
//!         <string xsi:nil="true"/>
//!       </Tags>
//!       <Limits>
//!         <Item Key="max">40</Item>
//!       </Limits>
//!       <Inspected>2021-01-04T10:30:00.0000000Z</Inspected>
//!     </Mould>
//!
//! The root element is named after the value's type (ValueElementName: "Mould", "int",
//! "ArrayOfString"), a record's members are child elements named after them, in declaration
//! order, the items of a collection child elements named after the item type, the entries of a
//! map "Item" elements with a "Key" attribute. Leaves are the element's text: numbers and dates in
//! their culture-independent form, booleans "true"/"false". A null value is an element with
//! xsi:nil="true"; an empty text is an empty element. A carriage return is written as "&#13;", so
//! it survives the reader's line-end normalisation. No type names are written, so reading never
//! chooses a type from the text.
//!
//! Supported types are listed in Serializing/ValueCodec.h. Stateless: a serializer may be
//! shared between threads.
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
