#pragma once

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Xml {

//! Malformed XML: the reader's own description of what it found and where.
class XmlException : public System::Exception
{
public:
    XmlException(QString message, qint64 lineNumber, qint64 linePosition)
        : Exception(std::move(message)), _lineNumber(lineNumber), _linePosition(linePosition)
    {
    }

    [[nodiscard]] qint64 LineNumber() const noexcept { return _lineNumber; }
    [[nodiscard]] qint64 LinePosition() const noexcept { return _linePosition; }

private:
    qint64 _lineNumber;
    qint64 _linePosition;
};

} // namespace Lumivast::Common::Xml
