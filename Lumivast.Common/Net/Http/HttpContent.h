#pragma once

#include "Lumivast.Common/Net/Http/HttpHeaders.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

class QIODevice;

namespace Lumivast::Common::Net::Http {

//! The body of a request or a response with its content headers (Content-Type, Content-Encoding,
//! ...). A body can be written any number of times, so a request can be sent again (after a token
//! refresh, by a retrying policy). Only the headers change after construction; a body shared by
//! several requests must not have its headers changed while one of them is being sent.
class HttpContent
{
public:
    virtual ~HttpContent() = default;
    HttpContent(const HttpContent&) = delete;
    HttpContent& operator=(const HttpContent&) = delete;

    [[nodiscard]] HttpHeaders& Headers() noexcept { return _headers; }
    [[nodiscard]] const HttpHeaders& Headers() const noexcept { return _headers; }

    //! Writes the body to the stream; called by the stack while it sends the request.
    [[nodiscard]] virtual QCoro::Task<> SerializeToStreamAsync(QIODevice& stream) const = 0;
    //! The body's length when it is known without writing it; else false and -1.
    [[nodiscard]] virtual bool TryComputeLength(qint64& length) const;

    //! The whole body as bytes.
    [[nodiscard]] QCoro::Task<QByteArray> ReadAsByteArrayAsync() const;
    //! The whole body as text: decoded by the charset of Content-Type unless a byte-order mark
    //! says otherwise; UTF-8 when neither names a known encoding.
    [[nodiscard]] QCoro::Task<QString> ReadAsStringAsync() const;

    //! The text of the bytes by the rule of ReadAsStringAsync, for a given Content-Type.
    [[nodiscard]] static QString DecodeText(const QByteArray& bytes, const QString& contentType);

protected:
    HttpContent() = default;

private:
    HttpHeaders _headers;
};

} // namespace Lumivast::Common::Net::Http
