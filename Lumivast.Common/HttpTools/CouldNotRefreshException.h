#pragma once

#include "Lumivast.Common/Net/Http/HttpResponse.h"
#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::Common::HttpTools {

//! A token refresh that yielded no new authentication, with the reply of the refresh when there
//! was one.
class CouldNotRefreshException : public System::Exception
{
public:
    CouldNotRefreshException(Net::Http::HttpResponsePtr response, QString message);
    CouldNotRefreshException(Net::Http::HttpResponsePtr response, std::exception_ptr inner,
                             QString message);

    //! None when the refresh failed before a reply.
    [[nodiscard]] const Net::Http::HttpResponsePtr& Response() const noexcept { return _response; }
    void SetResponse(Net::Http::HttpResponsePtr response) { _response = std::move(response); }

private:
    Net::Http::HttpResponsePtr _response;
};

} // namespace Lumivast::Common::HttpTools
