/*
 * Serves a body from memory, writing it to a device in one call and knowing its length in advance.
 */
#include "Lumivast.Common/Net/Http/ByteArrayContent.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QIODevice>

namespace Lumivast::Common::Net::Http {

ByteArrayContent::ByteArrayContent(QByteArray content)
    : _content(std::move(content))
{
}

QCoro::Task<> ByteArrayContent::SerializeToStreamAsync(QIODevice& stream) const
{
    // A partial write counts as a failure, just like the -1 of a device error.
    if (stream.write(_content) != _content.size())
        throw System::IOException(stream.errorString());
    co_return;
}

bool ByteArrayContent::TryComputeLength(qint64& length) const
{
    length = _content.size();
    return true;
}

} // namespace Lumivast::Common::Net::Http
