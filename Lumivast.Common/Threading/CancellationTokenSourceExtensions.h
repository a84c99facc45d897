#pragma once

#include "Lumivast.Common/Threading/DisposableCancellationTokenSource.h"

#include <stop_token>

namespace Lumivast::Common::Threading {

//! A new DisposableCancellationTokenSource over `tokenSource`, which must have a stop state
//! (ArgumentNullException "tokenSource"): disposing it cancels that source.
[[nodiscard]] inline DisposableCancellationTokenSource Disposable(std::stop_source tokenSource)
{
    return DisposableCancellationTokenSource(std::move(tokenSource));
}

} // namespace Lumivast::Common::Threading
