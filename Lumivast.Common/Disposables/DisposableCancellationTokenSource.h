#pragma once

#include "Lumivast.Common/Disposables/IDisposable.h"

#include <optional>
#include <stop_token>

namespace Lumivast::Common::Disposables {

//! A cancellation source whose disposal requests cancellation: leaving the owner's scope (or an
//! explicit `Dispose`) cancels everything that was handed its token. The source itself stays
//! valid for those who share it, and it can be collected in a disposable bag. One owner; the
//! token it gives out is thread-safe.
class DisposableCancellationTokenSource : public IDisposable
{
public:
    //! Wraps a new cancellation source.
    DisposableCancellationTokenSource();
    //! Wraps `tokenSource`, which must have a stop state (ArgumentNullException "tokenSource").
    explicit DisposableCancellationTokenSource(std::stop_source tokenSource);
    ~DisposableCancellationTokenSource() override;

    DisposableCancellationTokenSource(DisposableCancellationTokenSource&& other) noexcept;
    DisposableCancellationTokenSource& operator=(DisposableCancellationTokenSource&& other) noexcept;
    DisposableCancellationTokenSource(const DisposableCancellationTokenSource&) = delete;
    DisposableCancellationTokenSource& operator=(const DisposableCancellationTokenSource&) = delete;

    //! The wrapped source's token; ObjectDisposedException after `Dispose`.
    [[nodiscard]] std::stop_token Token() const;

    //! Requests cancellation unless it has been requested already, then drops the source. A
    //! second call does nothing.
    void Dispose() noexcept override;

private:
    std::optional<std::stop_source> _tokenSource;
};

} // namespace Lumivast::Common::Disposables
