/*
 * Builds a method from text, refusing what HttpHeaders::IsToken rejects, such as an empty text or
 * one with a space.
 */
#include "Lumivast.Common/Net/Http/HttpMethod.h"

#include "Lumivast.Common/Net/Http/HttpHeaders.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Net::Http {

HttpMethod::HttpMethod(QString method)
    : _method(std::move(method))
{
    // Tests the member because the parameter has been moved from.
    if (!HttpHeaders::IsToken(_method))
        throw System::FormatException(QStringLiteral("The format of the HTTP method is invalid."));
}

} // namespace Lumivast::Common::Net::Http
