#pragma once

#include "Lumivast.Common/HttpTools/IAsyncPolicy.h"

namespace Lumivast::Common::HttpTools {

//! The policy that does nothing: one attempt, no time-out; the work's outcome passes unchanged.
class NoOpAsyncPolicy final : public IAsyncPolicy
{
public:
    using IAsyncPolicy::ExecuteAsync;

    [[nodiscard]] QCoro::Task<> ExecuteAsync(std::function<QCoro::Task<>()> action,
                                             std::stop_token cancellationToken = {}) override;
};

} // namespace Lumivast::Common::HttpTools
