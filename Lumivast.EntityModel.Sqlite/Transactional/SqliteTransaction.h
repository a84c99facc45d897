#pragma once

#include "Lumivast.EntityModel/Transactional/BaseTransaction.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common/Threading/AsyncLock.h"

#include <memory>

namespace Lumivast::EntityModel::Sqlite::Transactional {

//! A transaction begun with "begin immediate" on one connection by a SqliteTransactionable. It holds the
//! transactionable's lock until it ends; "commit" and "rollback" run as jobs on the connection
//! under the connection's lock, which is always given back before the transactionable's lock.
//!
//! A failed commit never leaves the transaction open: when SQLite reports busy, or still reports
//! an open transaction after any other failure (a deferred constraint, for instance), it is
//! rolled back and the commit's failure raised. Otherwise every later write on the connection
//! would land in a transaction nobody commits.
//!
//! A rollback discards everything written on the connection while the transaction was open,
//! also by other code that shares the connection without taking the transactionable's lock.
class SqliteTransaction final : public EntityModel::Transactional::BaseTransaction
{
public:
    using LockedConnection = std::shared_ptr<Common::Sqlite::Database::SQLiteConnectionWithLock>;

    //! The transaction over a connection on which "begin" has run; both arguments are required.
    SqliteTransaction(LockedConnection connection, Common::Threading::AsyncLock::Releaser transactionLock);
    //! Ends a transaction still open as `Behaviour` says, as a job queued behind the jobs already
    //! waiting on the connection (it does not wait for it); the transactionable stays locked until
    //! that job has run. Failures are logged.
    ~SqliteTransaction() override;

    //! Commits on a connection whose lock the caller holds; on failure rolls back as described
    //! above and raises the commit's failure, or an AggregateException of it and the rollback's.
    static void CommitLocked(Common::Sqlite::Database::SQLiteConnection& connection);

protected:
    [[nodiscard]] QCoro::Task<> DoCommit() override;
    [[nodiscard]] QCoro::Task<> DoRollback() override;

private:
    LockedConnection _connection;
    Common::Threading::AsyncLock::Releaser _transactionLock;
};

} // namespace Lumivast::EntityModel::Sqlite::Transactional
