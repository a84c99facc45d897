/*
 * Writes a JSON body: the held target is serialized anew on each call and its bytes go to the
 * stream in one write.
 */
#include "Lumivast.Common/Net/Http/JsonContent.h"

#include <QIODevice>

namespace Lumivast::Common::Net::Http {

// Add appends, so a second call on the same content would double both values.
void JsonContent::SetHeaders()
{
    Headers().Add(QStringLiteral("Content-Type"), QStringLiteral("application/json; charset=utf-8"));
    Headers().Add(QStringLiteral("Content-Encoding"), QStringLiteral("utf-8"));
}

QCoro::Task<> JsonContent::SerializeToStreamAsync(QIODevice& stream) const
{
    const QByteArray text = _serializationTarget->Write(*_serializer);
    // A short write counts as a failure too, not just -1.
    if (stream.write(text) != text.size())
        throw System::IOException(stream.errorString());
    co_return;
}

bool JsonContent::TryComputeLength(qint64& length) const
{
    length = -1;
    return false;
}

} // namespace Lumivast::Common::Net::Http
