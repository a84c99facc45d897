/*
 * Turns a caught failure into a plain value: the message is taken first, then the failure is
 * rethrown to learn whether it is an ApiException.
 */
#include "Ostrel_ServiceApp.Core/Shared/Events/LoginError.h"

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/System/Exception.h"

namespace Ostrel_ServiceApp::Core::Shared::Events {

LoginError LoginError::From(const std::exception_ptr& failure)
{
    LoginError error;
    if (!failure)
        return error;
    error.Message = Lumivast::Common::System::ExceptionMessage(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const Lumivast::Common::Net::Http::ApiException& e) {
        // Without a response the status stays none, so a caller can tell a missing reply from an
        // error code.
        if (e.Response())
            error.StatusCode = e.Response()->StatusCode;
    } catch (...) {
        // Any other failure carries its message only.
    }
    return error;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Events
