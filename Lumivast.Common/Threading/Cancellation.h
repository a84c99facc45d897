#pragma once

#include <stop_token>

namespace Lumivast::Common::Threading {

//! Throws OperationCanceledException when cancellation has been requested on `token`.
void ThrowIfCancellationRequested(const std::stop_token& token);

} // namespace Lumivast::Common::Threading
