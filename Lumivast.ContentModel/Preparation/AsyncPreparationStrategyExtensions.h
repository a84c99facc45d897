#pragma once

#include "Lumivast.ContentModel/Preparation/AsyncPreparationStrategy.h"

#include <memory>
#include <stop_token>

namespace Lumivast::ContentModel::Preparation {

//! Fluent set-up of asynchronous preparation strategies.
class AsyncPreparationStrategyExtensions
{
public:
    AsyncPreparationStrategyExtensions() = delete;

    //! Gives `preparator` the token and returns that same preparator.
    template <typename Strategy>
    static std::shared_ptr<Strategy> WithCancellation(std::shared_ptr<Strategy> preparator,
                                                      std::stop_token cancellationToken)
    {
        preparator->SetCancellationToken(std::move(cancellationToken));
        return preparator;
    }
};

} // namespace Lumivast::ContentModel::Preparation
