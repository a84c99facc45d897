#pragma once

#include "Lumivast.Common/Net/Http/HttpContent.h"

namespace Lumivast::Common::Net::Http {

//! A body of bytes held in memory; the form of every response body, which the stack buffers whole.
class ByteArrayContent : public HttpContent
{
public:
    explicit ByteArrayContent(QByteArray content = QByteArray());

    [[nodiscard]] const QByteArray& Bytes() const noexcept { return _content; }

    [[nodiscard]] QCoro::Task<> SerializeToStreamAsync(QIODevice& stream) const override;
    [[nodiscard]] bool TryComputeLength(qint64& length) const override;

private:
    QByteArray _content;
};

} // namespace Lumivast::Common::Net::Http
