/*
 * Starts the work once and awaits it; the stop token is ignored.
 */
#include "Lumivast.Common/HttpTools/NoOpAsyncPolicy.h"

namespace Lumivast::Common::HttpTools {

QCoro::Task<> NoOpAsyncPolicy::ExecuteAsync(std::function<QCoro::Task<>()> action, std::stop_token)
{
    co_await action();
}

} // namespace Lumivast::Common::HttpTools
