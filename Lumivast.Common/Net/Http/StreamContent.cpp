/*
 * Copies a device's bytes to an output stream block by block and reports their length when the
 * device can seek. The constructor checks the device and records the start offset that both other
 * methods rely on. Copying moves the shared device's position, so two writes must not overlap.
 */
#include "Lumivast.Common/Net/Http/StreamContent.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Net::Http {

StreamContent::StreamContent(std::shared_ptr<QIODevice> content, qint64 bufferSize)
    : _content(std::move(content))
    , _start(0)
    , _bufferSize(bufferSize)
{
    if (!_content)
        throw System::ArgumentNullException(QStringLiteral("content"));
    if (!_content->isReadable())
        throw System::ArgumentException(QStringLiteral("The stream is not open for reading."),
                                        QStringLiteral("content"));
    if (_bufferSize < 1)
        throw System::ArgumentOutOfRangeException(QStringLiteral("bufferSize"));
    _start = _content->isSequential() ? 0 : _content->pos();
}

QCoro::Task<> StreamContent::SerializeToStreamAsync(QIODevice& stream) const
{
    if (!_content->isSequential() && !_content->seek(_start))
        throw System::IOException(_content->errorString());
    QByteArray buffer(_bufferSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = _content->read(buffer.data(), buffer.size());
        if (read < 0)
            throw System::IOException(_content->errorString());
        if (read == 0)
            break;
        // A short write is a failure, because the loop never retries the rest of the block.
        if (stream.write(buffer.constData(), read) != read)
            throw System::IOException(stream.errorString());
    }
    co_return;
}

bool StreamContent::TryComputeLength(qint64& length) const
{
    if (_content->isSequential()) {
        length = -1;
        return false;
    }
    // Size 100 with start 30 gives 70; a device that shrank below its start gives 0.
    length = std::max<qint64>(0, _content->size() - _start);
    return true;
}

} // namespace Lumivast::Common::Net::Http
