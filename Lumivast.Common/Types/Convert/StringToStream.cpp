/*
 * Encodes a text as UTF-8 into a new memory buffer, opened before it is returned.
 */
#include "Lumivast.Common/Types/Convert/StringToStream.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Types::Convert {

std::unique_ptr<QBuffer> StringToStream::ToStream(const QString& str)
{
    if (str.isNull()) {
        throw System::ArgumentNullException(QStringLiteral("str"));
    }
    auto stream = std::make_unique<QBuffer>();
    // QBuffer ignores setData while it is open, so the bytes go in first.
    stream->setData(str.toUtf8());
    stream->open(QIODevice::ReadWrite);
    return stream;
}

} // namespace Lumivast::Common::Types::Convert
