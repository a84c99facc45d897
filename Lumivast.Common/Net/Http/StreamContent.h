#pragma once

#include "Lumivast.Common/Net/Http/HttpContent.h"

#include <QIODevice>

#include <memory>

namespace Lumivast::Common::Net::Http {

//! A body read from an open device (a file, a buffer). The device's position when the content is
//! made is where the body starts; every write reads again from there, so a request over a
//! seekable device can be sent again. A sequential device gives its bytes once. The content keeps
//! the device open until the content itself goes away.
class StreamContent : public HttpContent
{
public:
    //! The bytes are copied in blocks of this many bytes.
    static constexpr qint64 DefaultBufferSize = 81920;

    //! Throws ArgumentNullException ("content") for a null device and ArgumentException for one
    //! that is not open for reading.
    explicit StreamContent(std::shared_ptr<QIODevice> content, qint64 bufferSize = DefaultBufferSize);

    [[nodiscard]] QCoro::Task<> SerializeToStreamAsync(QIODevice& stream) const override;
    //! The bytes from the start position to the end, for a seekable device.
    [[nodiscard]] bool TryComputeLength(qint64& length) const override;

private:
    std::shared_ptr<QIODevice> _content;
    qint64 _start;
    qint64 _bufferSize;
};

} // namespace Lumivast::Common::Net::Http
