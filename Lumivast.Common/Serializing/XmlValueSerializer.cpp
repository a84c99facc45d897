/*
 * Implements the serializer's text hooks by passing each straight to the shared XML document
 * functions, so the node tree, the element name and the caught exception go through without
 * changes here.
 */
#include "Lumivast.Common/Serializing/XmlValueSerializer.h"

#include "Lumivast.Common/Xml/detail/XmlNodeText.h"

namespace Lumivast::Common::Serializing {

QString XmlValueSerializer::WriteText(const ValueNode& node) const
{
    return Xml::detail::WriteDocument(node, true);
}

ValueNode XmlValueSerializer::ReadText(const QString& text, const QString& elementName) const
{
    return Xml::detail::ReadDocument(text, elementName);
}

void XmlValueSerializer::ThrowReadFailure(std::exception_ptr inner) const
{
    Xml::detail::ThrowDocumentError(std::move(inner));
}

} // namespace Lumivast::Common::Serializing
