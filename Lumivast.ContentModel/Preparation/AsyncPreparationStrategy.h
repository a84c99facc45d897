#pragma once

#include "Lumivast.ContentModel/Preparation/PreparationStrategy.h"

#include <QCoro/QCoroTask>

#include <stop_token>
#include <utility>

namespace Lumivast::ContentModel::Preparation {

//! A preparation strategy whose output is a task; the preparation observes `CancellationToken`.
template <typename TInput, typename TOutput>
class AsyncPreparationStrategy : public PreparationStrategy<TInput, QCoro::Task<TOutput>>
{
public:
    [[nodiscard]] const std::stop_token& CancellationToken() const noexcept { return _cancellationToken; }
    void SetCancellationToken(std::stop_token cancellationToken) { _cancellationToken = std::move(cancellationToken); }

private:
    std::stop_token _cancellationToken;
};

} // namespace Lumivast::ContentModel::Preparation
