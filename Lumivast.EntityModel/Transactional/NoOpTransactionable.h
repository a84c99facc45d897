#pragma once

#include "Lumivast.EntityModel/Transactional/ITransactionable.h"
#include "Lumivast.EntityModel/Transactional/NoOpTransaction.h"

#include "Lumivast.Common/Threading/Cancellation.h"

#include <memory>

namespace Lumivast::EntityModel::Transactional {

//! Hands out transactions that do nothing. Stateless; safe from any thread.
class NoOpTransactionable final : public ITransactionable
{
public:
    //! OperationCanceledException when the token is already stopped; otherwise a new
    //! NoOpTransaction at once.
    [[nodiscard]] QCoro::Task<std::unique_ptr<ITransaction>>
    BeginTransactionAsync(std::stop_token cancellationToken = {}) override
    {
        Common::Threading::ThrowIfCancellationRequested(cancellationToken);
        co_return std::make_unique<NoOpTransaction>();
    }

    [[nodiscard]] std::unique_ptr<NoOpTransaction> BeginTransaction() const
    {
        return std::make_unique<NoOpTransaction>();
    }
};

} // namespace Lumivast::EntityModel::Transactional
