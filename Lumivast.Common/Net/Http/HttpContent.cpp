/*
 * Supplies the default behaviour of a body on top of its serializer: reading as bytes runs
 * SerializeToStreamAsync into memory, and reading as text decodes those bytes through DecodeText.
 * Nothing is cached, so each read serializes the body again.
 */
#include "Lumivast.Common/Net/Http/HttpContent.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringDecoder>

namespace Lumivast::Common::Net::Http {

bool HttpContent::TryComputeLength(qint64& length) const
{
    length = -1;
    return false;
}

QCoro::Task<QByteArray> HttpContent::ReadAsByteArrayAsync() const
{
    // Array and buffer live in the coroutine frame, so they stay valid while the write is
    // suspended; the content itself must outlive the task.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        throw System::IOException(QStringLiteral("Could not open the buffer of a body."));
    co_await SerializeToStreamAsync(buffer);
    buffer.close();
    co_return bytes;
}

QCoro::Task<QString> HttpContent::ReadAsStringAsync() const
{
    const QByteArray bytes = co_await ReadAsByteArrayAsync();
    co_return DecodeText(bytes, Headers().Value(QStringLiteral("Content-Type")).value_or(QString()));
}

QString HttpContent::DecodeText(const QByteArray& bytes, const QString& contentType)
{
    if (bytes.isEmpty())
        return QStringLiteral("");

    std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForData(bytes);
    if (!encoding) {
        // For text/html; charset="iso-8859-1" the capture is iso-8859-1, without the quotes; an
        // unknown name leaves the encoding unset and the decoder falls back to UTF-8.
        static const QRegularExpression charset(
            QStringLiteral(R"(;\s*charset\s*=\s*"?([^";\s]+))"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = charset.match(contentType);
        if (match.hasMatch())
            encoding = QStringConverter::encodingForName(match.captured(1).toLatin1().constData());
    }
    // The decoder removes a byte-order mark of its own encoding.
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8),
                           QStringConverter::Flag::Default);
    return decoder.decode(bytes);
}

} // namespace Lumivast::Common::Net::Http
