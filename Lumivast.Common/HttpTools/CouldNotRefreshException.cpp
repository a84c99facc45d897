/*
 * Builds the exception in two forms, with or without the failure that caused it. Text and cause go
 * to the base class, while the reply, which may be null, is kept here.
 */
#include "Lumivast.Common/HttpTools/CouldNotRefreshException.h"

namespace Lumivast::Common::HttpTools {

CouldNotRefreshException::CouldNotRefreshException(Net::Http::HttpResponsePtr response,
                                                   QString message)
    : Exception(std::move(message))
    , _response(std::move(response))
{
}

CouldNotRefreshException::CouldNotRefreshException(Net::Http::HttpResponsePtr response,
                                                   std::exception_ptr inner, QString message)
    : Exception(std::move(message), std::move(inner))
    , _response(std::move(response))
{
}

} // namespace Lumivast::Common::HttpTools
