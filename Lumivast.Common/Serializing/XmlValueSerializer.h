#pragma once

#include "Lumivast.Common/Serializing/IValueSerializer.h"

namespace Lumivast::Common::Serializing {

//! Values as XML text: the XML declaration naming UTF-16 (the encoding of the text), then the
//! value's element with nested elements indented by two spaces (format: Xml/XmlSerializer.h).
//! No type names are written or read. Malformed or unfitting XML throws InvalidOperationException
//! with the cause inside. Stateless.
class XmlValueSerializer : public IValueSerializer
{
protected:
    [[nodiscard]] ValueWriteContext WriteContext() const override { return {}; }
    [[nodiscard]] ValueReadContext ReadContext() const override { return {}; }
    [[nodiscard]] QString WriteText(const ValueNode& node) const override;
    [[nodiscard]] ValueNode ReadText(const QString& text, const QString& elementName) const override;
    [[noreturn]] void ThrowReadFailure(std::exception_ptr inner) const override;
};

} // namespace Lumivast::Common::Serializing
