/*
 * Encodes the text once, at construction, so the base class receives bytes that match the declared
 * charset.
 */
#include "Lumivast.Common/Net/Http/StringContent.h"

namespace Lumivast::Common::Net::Http {

StringContent::StringContent(const QString& content, const QString& mediaType)
    : ByteArrayContent(content.toUtf8())
{
    Headers().Add(QStringLiteral("Content-Type"), mediaType + QStringLiteral("; charset=utf-8"));
}

} // namespace Lumivast::Common::Net::Http
