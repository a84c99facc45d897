/*
 * Starts SQLite transactions by passing through three stages in a fixed order: the object's own
 * async lock, then the connection, then the begin statement run on that connection. What the first
 * two stages yield is moved into the returned transaction, so no state about an open transaction
 * stays here besides the lock itself.
 */
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"

#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransaction.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Cancellation.h"

namespace Lumivast::EntityModel::Sqlite::Transactional {

using Common::Sqlite::Database::SQLiteConnection;
using Common::Threading::AsyncLock;

SqliteTransactionable::SqliteTransactionable(std::shared_ptr<Common::Sqlite::IDatabaseProvider> databaseProvider,
                                             QString connectionLabel)
    : SqliteConnectionHolder(std::move(databaseProvider), std::move(connectionLabel))
{
}

SqliteTransactionable::SqliteTransactionable(AsyncConnection connection)
    : SqliteConnectionHolder(std::move(connection))
{
}

QCoro::Task<std::unique_ptr<EntityModel::Transactional::ITransaction>>
SqliteTransactionable::BeginTransactionAsync(std::stop_token cancellationToken)
{
    QCoro::Task<AsyncLock::Releaser> wait = _lock.LockAsync(cancellationToken);
    // From here on the releaser gives the lock back on every failure.
    AsyncLock::Releaser transactionLock = co_await std::move(wait);
    // The wait can end with the lock although a stop was requested meanwhile; checking here fails
    // before the connection is touched.
    Common::Threading::ThrowIfCancellationRequested(cancellationToken);
    LockedConnection connection = LockingConnection();
    // Every transaction takes the write lock when it begins (see SqliteTransactionable.h).
    QCoro::Task<> begin = connection->RunLockedAsync([](SQLiteConnection& locked) {
        // Must precede the begin: once that succeeds, the waiting writers are shut out until this
        // transaction ends.
        locked.YieldToWaitingWriters();
        locked.Execute(QStringLiteral("begin immediate"));
    });
    co_await std::move(begin);
    // Moving the releaser out of this coroutine keeps the lock held past the return.
    co_return std::make_unique<SqliteTransaction>(std::move(connection), std::move(transactionLock));
}

std::unique_ptr<EntityModel::Transactional::ITransaction> SqliteTransactionable::BeginTransaction()
{
    throw Common::System::InvalidOperationException(
        QStringLiteral("Use BeginTransactionAsync. Synchronous Method is no longer supported and will be "
                       "removed in future releases."));
}

} // namespace Lumivast::EntityModel::Sqlite::Transactional
