/*
 * Collects form parts and writes them to a stream as one multipart body. Add checks a part and
 * renders its header block at once; SerializeToStreamAsync later writes, for each part in the
 * order added, a delimiter, that block, the content and a line break, and then the closing
 * delimiter. TryComputeLength adds up the same pieces without writing them, so the two must be
 * changed together.
 */
#include "Lumivast.Common/Net/Http/MultipartFormDataContent.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QIODevice>
#include <QUuid>

namespace Lumivast::Common::Net::Http {

namespace {

const QByteArray CrLf = QByteArrayLiteral("\r\n");

bool IsBoundaryChar(QChar c) noexcept
{
    static const QString special = QStringLiteral("'()+_,-./:=? ");
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || special.contains(c);
}

void CheckBoundary(const QString& boundary)
{
    // What passes is plain ASCII without quotes, backslashes or line breaks. The Latin-1
    // conversion of the delimiters and the unescaped quoting in the constructor both rely on that.
    bool valid = !boundary.isEmpty() && boundary.size() <= 70 && !boundary.endsWith(u' ');
    for (const QChar c : boundary)
        valid = valid && IsBoundaryChar(c);
    if (!valid)
        throw System::ArgumentException(
            QStringLiteral("The boundary \"%1\" is not a valid multipart boundary.").arg(boundary),
            QStringLiteral("boundary"));
}

// A quoted-string of a header parameter; line breaks and NUL could end the header, so they are
// refused rather than escaped.
QByteArray Quoted(const QString& value, const QString& paramName)
{
    if (value.contains(u'\r') || value.contains(u'\n') || value.contains(QChar(u'\0')))
        throw System::ArgumentException(
            QStringLiteral("A form field's name or file name must not hold a line break."), paramName);
    QString escaped = value;
    // Backslashes first: in the other order, those added before the quotes would be doubled again.
    // The name a"b becomes "a\"b".
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return '"' + escaped.toUtf8() + '"';
}

} // namespace

MultipartFormDataContent::MultipartFormDataContent()
    : MultipartFormDataContent(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

MultipartFormDataContent::MultipartFormDataContent(QString boundary)
    : _boundary(std::move(boundary))
{
    CheckBoundary(_boundary);
    // A boundary that is a token goes bare (every parser reads that); others need quotes.
    const bool token = HttpHeaders::IsToken(_boundary);
    Headers().Add(QStringLiteral("Content-Type"),
                  QStringLiteral("multipart/form-data; boundary=%1")
                      .arg(token ? _boundary : u'"' + _boundary + u'"'));
}

void MultipartFormDataContent::Add(std::shared_ptr<HttpContent> content, const QString& name,
                                   const QString& fileName)
{
    if (!content)
        throw System::ArgumentNullException(QStringLiteral("content"));
    if (name.isNull())
        throw System::ArgumentNullException(QStringLiteral("name"));
    // The head is fixed here, so headers set on the content after Add are not sent. Quoted may
    // throw, but the part is stored only at the end, so a refused part leaves the body unchanged.
    QByteArray head = "Content-Disposition: form-data; name=" + Quoted(name, QStringLiteral("name"));
    if (!fileName.isNull())
        head += "; filename=" + Quoted(fileName, QStringLiteral("fileName"));
    head += CrLf;
    for (const HttpHeader& header : content->Headers())
        head += header.Name.toLatin1() + ": " + header.Values.join(QStringLiteral(", ")).toUtf8() + CrLf;
    head += CrLf;
    _parts.push_back(Part{std::move(content), std::move(head)});
}

QByteArray MultipartFormDataContent::Delimiter() const
{
    return "--" + _boundary.toLatin1() + CrLf;
}

QByteArray MultipartFormDataContent::CloseDelimiter() const
{
    return "--" + _boundary.toLatin1() + "--" + CrLf;
}

QCoro::Task<> MultipartFormDataContent::SerializeToStreamAsync(QIODevice& stream) const
{
    const auto write = [&stream](const QByteArray& bytes) {
        // A short write counts as a failure just like -1, since the rest of the body would be out
        // of step.
        if (stream.write(bytes) != bytes.size())
            throw System::IOException(stream.errorString());
    };
    for (const Part& part : _parts) {
        write(Delimiter());
        write(part.Head);
        co_await part.Content->SerializeToStreamAsync(stream);
        write(CrLf);
    }
    write(CloseDelimiter());
}

bool MultipartFormDataContent::TryComputeLength(qint64& length) const
{
    // With boundary "abc" the closing delimiter takes 9 bytes and a delimiter 7, so one part with
    // a 44-byte head and 5 bytes of content gives 9 + 7 + 44 + 5 + 2 = 67.
    qint64 total = CloseDelimiter().size();
    for (const Part& part : _parts) {
        qint64 partLength = 0;
        if (!part.Content->TryComputeLength(partLength)) {
            length = -1;
            return false;
        }
        total += Delimiter().size() + part.Head.size() + partLength + CrLf.size();
    }
    length = total;
    return true;
}

} // namespace Lumivast::Common::Net::Http
