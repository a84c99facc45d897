#pragma once

#include <QString>

namespace Lumivast::Common::Net::Http {

//! The method of an HTTP request: a token such as "GET", compared case-sensitively as the
//! protocol does. A plain value; the standard methods are at hand as statics.
class HttpMethod
{
public:
    //! Throws FormatException when the text is not a valid method token.
    explicit HttpMethod(QString method);

    [[nodiscard]] static HttpMethod Get() { return HttpMethod(QStringLiteral("GET")); }
    [[nodiscard]] static HttpMethod Post() { return HttpMethod(QStringLiteral("POST")); }
    [[nodiscard]] static HttpMethod Put() { return HttpMethod(QStringLiteral("PUT")); }
    [[nodiscard]] static HttpMethod Delete() { return HttpMethod(QStringLiteral("DELETE")); }
    [[nodiscard]] static HttpMethod Head() { return HttpMethod(QStringLiteral("HEAD")); }
    [[nodiscard]] static HttpMethod Patch() { return HttpMethod(QStringLiteral("PATCH")); }
    [[nodiscard]] static HttpMethod Options() { return HttpMethod(QStringLiteral("OPTIONS")); }

    [[nodiscard]] const QString& Method() const noexcept { return _method; }
    [[nodiscard]] QString ToString() const { return _method; }

    [[nodiscard]] friend bool operator==(const HttpMethod&, const HttpMethod&) = default;

private:
    QString _method;
};

} // namespace Lumivast::Common::Net::Http
