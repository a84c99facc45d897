/*
 * Polls the token once without blocking; a default-constructed token has no stop state and passes.
 */
#include "Lumivast.Common/Threading/Cancellation.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Threading {

void ThrowIfCancellationRequested(const std::stop_token& token)
{
    if (token.stop_requested())
        throw System::OperationCanceledException();
}

} // namespace Lumivast::Common::Threading
