/*
 * Supplies an awaitable task whose coroutine body does no work.
 */
#include "Lumivast.Common/Threading/TaskCompat.h"

namespace Lumivast::Common::Threading {

QCoro::Task<void> TaskCompat::CompletedTask()
{
    co_return;
}

} // namespace Lumivast::Common::Threading
