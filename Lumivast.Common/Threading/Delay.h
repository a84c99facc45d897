#pragma once

#include "Lumivast.Common/System/TimeSpan.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <stop_token>

namespace Lumivast::Common::Threading {

//! The delay that never elapses: the wait ends only by cancellation.
inline constexpr System::TimeSpan InfiniteDelay = System::TimeSpan(-System::TimeSpan::TicksPerMillisecond);

//! Waits `delay` on the calling thread's event loop (a QTimer), without blocking the thread.
//! Cancellation through `token` ends the wait at once with OperationCanceledException, also from
//! another thread; the coroutine always continues on the thread that started the delay. A zero
//! delay completes at once; `InfiniteDelay` waits for the token; any other negative delay is an
//! ArgumentOutOfRangeException ("delay").
[[nodiscard]] QCoro::Task<void> Delay(System::TimeSpan delay, std::stop_token token = {});
[[nodiscard]] QCoro::Task<void> Delay(std::chrono::milliseconds delay, std::stop_token token = {});

} // namespace Lumivast::Common::Threading
