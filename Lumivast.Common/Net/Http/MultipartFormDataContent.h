#pragma once

#include "Lumivast.Common/Net/Http/HttpContent.h"

#include <QString>

#include <memory>
#include <vector>

namespace Lumivast::Common::Net::Http {

//! A "multipart/form-data" body (RFC 7578): parts separated by a boundary, each with a
//! Content-Disposition naming its form field and, for a file, its file name, followed by the
//! part's own content headers and bytes. The body can be written again when each part can.
class MultipartFormDataContent : public HttpContent
{
public:
    //! A new random boundary (a GUID without braces).
    MultipartFormDataContent();
    //! Throws ArgumentException ("boundary") for a boundary that is empty, longer than 70
    //! characters or holds a character outside the RFC 2046 set.
    explicit MultipartFormDataContent(QString boundary);

    [[nodiscard]] const QString& Boundary() const noexcept { return _boundary; }

    //! Adds a part for the form field `name`; a non-null `fileName` marks it as a file. Throws
    //! ArgumentNullException ("content", "name") for a null content or name, and
    //! ArgumentException for a name or file name holding a line break or NUL.
    void Add(std::shared_ptr<HttpContent> content, const QString& name,
             const QString& fileName = QString());

    [[nodiscard]] QCoro::Task<> SerializeToStreamAsync(QIODevice& stream) const override;
    //! Known when the length of every part is.
    [[nodiscard]] bool TryComputeLength(qint64& length) const override;

private:
    struct Part
    {
        std::shared_ptr<HttpContent> Content;
        QByteArray Head;
    };

    [[nodiscard]] QByteArray Delimiter() const;
    [[nodiscard]] QByteArray CloseDelimiter() const;

    QString _boundary;
    std::vector<Part> _parts;
};

} // namespace Lumivast::Common::Net::Http
