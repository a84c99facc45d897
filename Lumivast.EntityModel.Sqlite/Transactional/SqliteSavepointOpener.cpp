/*
 * Opens a savepoint asynchronously on the holder's connection and returns it as a plain
 * ITransaction.
 */
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteSavepointOpener.h"

#include "Lumivast.Common/Threading/Cancellation.h"

namespace Lumivast::EntityModel::Sqlite::Transactional {

QCoro::Task<std::unique_ptr<EntityModel::Transactional::ITransaction>>
SqliteSavepointOpener::BeginTransactionAsync(std::stop_token cancellationToken)
{
    // The token is checked only here; a stop requested later does not interrupt the opening.
    Common::Threading::ThrowIfCancellationRequested(cancellationToken);
    QCoro::Task<std::unique_ptr<SqliteSavepoint>> open = SqliteSavepoint::OpenAsync(LockingConnection());
    co_return co_await std::move(open);
}

} // namespace Lumivast::EntityModel::Sqlite::Transactional
