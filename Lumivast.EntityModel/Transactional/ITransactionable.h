#pragma once

#include "Lumivast.EntityModel/Transactional/ITransaction.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <stop_token>

namespace Lumivast::EntityModel::Transactional {

//! Something that hands out transactions: a connection's transactionable, an entity manager.
class ITransactionable
{
public:
    virtual ~ITransactionable() = default;

    //! An open transaction. A stop of `cancellationToken` while waiting to begin fails with
    //! OperationCanceledException and leaves nothing begun.
    [[nodiscard]] virtual QCoro::Task<std::unique_ptr<ITransaction>>
    BeginTransactionAsync(std::stop_token cancellationToken = {}) = 0;
};

} // namespace Lumivast::EntityModel::Transactional
