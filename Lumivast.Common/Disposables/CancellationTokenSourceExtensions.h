#pragma once

#include "Lumivast.Common/Disposables/DisposableCancellationTokenSource.h"

#include <stop_token>

namespace Lumivast::Common::Disposables {

//! Turns a cancellation source into a disposable object whose disposal cancels it.
class CancellationTokenSourceExtensions
{
public:
    CancellationTokenSourceExtensions() = delete;

    //! A new DisposableCancellationTokenSource over `tokenSource`, which must have a stop state
    //! (ArgumentNullException "tokenSource"): disposing it cancels that source.
    [[nodiscard]] static DisposableCancellationTokenSource Disposable(std::stop_source tokenSource)
    {
        return DisposableCancellationTokenSource(std::move(tokenSource));
    }
};

//! The same as `CancellationTokenSourceExtensions::Disposable`, for a call without the class name.
[[nodiscard]] inline DisposableCancellationTokenSource Disposable(std::stop_source tokenSource)
{
    return CancellationTokenSourceExtensions::Disposable(std::move(tokenSource));
}

} // namespace Lumivast::Common::Disposables
