#pragma once

#include "Lumivast.Common/Serializing/ValueNode.h"

#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Lumivast::Common::Xml::detail {

// The XML form of ValueNode trees; the format is described at XmlSerializer.

//! Writes the node as the root element (declaring the xsi namespace). Throws
//! InvalidOperationException whose inner ArgumentException names a character XML cannot hold.
void WriteRootElement(QXmlStreamWriter& writer, const Serializing::ValueNode& node);
//! The whole document: the declaration `<?xml version="1.0" encoding="utf-16"?>` (the text is
//! UTF-16), then the root element, indented by two spaces per level when `indent`.
[[nodiscard]] QString WriteDocument(const Serializing::ValueNode& node, bool indent);

//! Reads the next element of the reader (the root when the reader is at the document's start)
//! as a node; IsElementContent is set throughout. Throws InvalidOperationException "There is an
//! error in XML document (line, column)." with the XmlException as inner failure for malformed
//! XML, and with an InvalidOperationException "<name xmlns=''> was not expected." when
//! `expectedName` is given and the element has another name.
[[nodiscard]] Serializing::ValueNode ReadElement(QXmlStreamReader& reader, const QString& expectedName);
[[nodiscard]] Serializing::ValueNode ReadDocument(const QString& text, const QString& expectedName);

//! Throws InvalidOperationException "There is an error in XML document." carrying `inner`.
[[noreturn]] void ThrowDocumentError(std::exception_ptr inner);

} // namespace Lumivast::Common::Xml::detail
