#pragma once

#include "Lumivast.Common/Net/Http/HttpResponse.h"
#include "Lumivast.Common/Net/Http/HttpStatusCode.h"
#include "Lumivast.Common/System/Exception.h"

#include <qcoro/qcorotask.h>

namespace Lumivast::Common::Net::Http {

//! A reply whose status is not a success (200-299), with the reply itself.
class ApiException : public System::Exception
{
public:
    //! The default message of the type.
    explicit ApiException(HttpResponsePtr response);
    ApiException(HttpResponsePtr response, QString message);

    [[nodiscard]] const HttpResponsePtr& Response() const noexcept { return _response; }
    //! Whether the failure carries a reply with that status.
    [[nodiscard]] bool HasStatus(HttpStatusCode status) const noexcept
    {
        return _response && _response->StatusCode == int(status);
    }

    //! The failure of a reply: "[404] (NotFound-Not Found): " followed by the whole body text. A
    //! body that cannot be read leaves the status part alone. Never fails.
    [[nodiscard]] static QCoro::Task<ApiException> Build(HttpResponsePtr response);
    //! The status part, "[{code}] ({StatusName}-{reason phrase})".
    [[nodiscard]] static QString StatusText(const HttpResponse& response);

private:
    HttpResponsePtr _response;
};

} // namespace Lumivast::Common::Net::Http
