/*
 * Awaits the future and throws the exception stored as its result, a null result meaning success.
 */
#include "Lumivast.Common/Util/detail/RunInBackground.h"

#include <QCoroFuture>

namespace Lumivast::Common::Util::detail {

QCoro::Task<void> RethrowWhenDone(QFuture<std::exception_ptr> future)
{
    const std::exception_ptr failure = co_await future;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace Lumivast::Common::Util::detail
