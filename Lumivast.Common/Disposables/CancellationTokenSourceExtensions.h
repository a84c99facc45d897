#pragma once

#include "Lumivast.Common/Disposables/DisposableCancellationTokenSource.h"

#include <stop_token>

namespace Lumivast::Common::Disposables {

//! A new DisposableCancellationTokenSource over `tokenSource`, which must have a stop state
//! (ArgumentNullException "tokenSource"): disposing it cancels that source.
[[nodiscard]] inline DisposableCancellationTokenSource Disposable(std::stop_source tokenSource)
{
    return DisposableCancellationTokenSource(std::move(tokenSource));
}

} // namespace Lumivast::Common::Disposables
