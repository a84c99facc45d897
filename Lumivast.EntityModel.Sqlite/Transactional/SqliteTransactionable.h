#pragma once

#include "Lumivast.EntityModel.Sqlite/SqliteConnectionHolder.h"
#include "Lumivast.EntityModel/Transactional/ITransactionable.h"

#include "Lumivast.Common/Threading/AsyncLock.h"

#include <memory>
#include <stop_token>

namespace Lumivast::EntityModel::Sqlite::Transactional {

//! Begins transactions on one connection, one at a time: each transaction holds this object's
//! lock from `BeginTransactionAsync` until it ends, and the next begin waits for it (first come,
//! first served). The lock is not re-entrant: work inside a transaction must not begin another
//! one here (it would wait for itself); nested work uses a savepoint (SqliteSavepointOpener).
//!
//! A transaction begins with "begin immediate", so it holds the database's write lock from its
//! start and waits for it on the busy handler as any single write does: begun deferred, a
//! transaction that reads and then writes failed at once whenever another connection to the file
//! committed between its read and its first write. The lock is the
//! file's, so other connections' writes wait until the transaction ends: keep transactions short.
//! Before it begins, the writes of other connections that wait for that lock have it first.
//! Reads need no transaction (each statement reads one consistent state); one begun for reads
//! alone would make other connections' writers wait for nothing.
//!
//! Two transactionables over one connection do not exclude each other; SQLite refuses the
//! second "begin" while a transaction is open. Safe from any thread.
class SqliteTransactionable : public SQLite::SqliteConnectionHolder,
                              public EntityModel::Transactional::ITransactionable
{
public:
    SqliteTransactionable(std::shared_ptr<Common::Sqlite::IDatabaseProvider> databaseProvider, QString connectionLabel);
    explicit SqliteTransactionable(AsyncConnection connection);

    //! Waits for the lock (a stop while waiting fails with OperationCanceledException), runs
    //! "begin immediate" and hands the lock to the transaction. Any failure gives the lock back:
    //! a stop that arrives with the lock, no connection for the label, or SQLite refusing "begin".
    [[nodiscard]] QCoro::Task<std::unique_ptr<EntityModel::Transactional::ITransaction>>
    BeginTransactionAsync(std::stop_token cancellationToken = {}) override;

    //! Always InvalidOperationException: transactions are begun asynchronously.
    [[noreturn]] std::unique_ptr<EntityModel::Transactional::ITransaction> BeginTransaction();

private:
    Common::Threading::AsyncLock _lock;
};

} // namespace Lumivast::EntityModel::Sqlite::Transactional
