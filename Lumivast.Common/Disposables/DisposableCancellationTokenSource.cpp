/*
 * Ties a stop source to one owner. The optional holds the source while the object is live and is
 * empty after disposal or after being moved from. The destructor and move assignment go through
 * Dispose, so giving up a source this way also requests its stop.
 */
#include "Lumivast.Common/Disposables/DisposableCancellationTokenSource.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <utility>

namespace Lumivast::Common::Disposables {

DisposableCancellationTokenSource::DisposableCancellationTokenSource()
    : _tokenSource(std::stop_source())
{
}

DisposableCancellationTokenSource::DisposableCancellationTokenSource(std::stop_source tokenSource)
{
    // A source without a stop state could never cancel anything, so it is refused before the
    // member is set.
    if (!tokenSource.stop_possible())
        throw System::ArgumentNullException(QStringLiteral("tokenSource"));
    _tokenSource = std::move(tokenSource);
}

DisposableCancellationTokenSource::~DisposableCancellationTokenSource()
{
    Dispose();
}

DisposableCancellationTokenSource::DisposableCancellationTokenSource(
    DisposableCancellationTokenSource&& other) noexcept
    : _tokenSource(std::exchange(other._tokenSource, std::nullopt))
{
}

DisposableCancellationTokenSource&
DisposableCancellationTokenSource::operator=(DisposableCancellationTokenSource&& other) noexcept
{
    if (this != &other) {
        Dispose();
        _tokenSource = std::exchange(other._tokenSource, std::nullopt);
    }
    return *this;
}

std::stop_token DisposableCancellationTokenSource::Token() const
{
    if (!_tokenSource)
        throw System::ObjectDisposedException(QStringLiteral("DisposableCancellationTokenSource"));
    return _tokenSource->get_token();
}

void DisposableCancellationTokenSource::Dispose() noexcept
{
    if (!_tokenSource)
        return;
    if (!_tokenSource->stop_requested())
        _tokenSource->request_stop();
    _tokenSource.reset();
}

} // namespace Lumivast::Common::Disposables
