#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransaction.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/AggregateException.h"

namespace Lumivast::EntityModel::Sqlite::Transactional {

using Common::Debugging::Logger;
using Common::Sqlite::Database::SQLiteConnection;
using Common::Sqlite::Database::SQLiteException;
using TransactionDisposeBehaviour = EntityModel::Transactional::TransactionDisposeBehaviour;

namespace {

bool IsBusy(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SQLiteException& error) {
        return error.Result() == SQLiteException::Busy;
    } catch (...) {
        return false;
    }
}

} // namespace

SqliteTransaction::SqliteTransaction(LockedConnection connection, Common::Threading::AsyncLock::Releaser transactionLock)
    : _connection(Common::SimpleContracts::NotNull(std::move(connection)))
    , _transactionLock(std::move(transactionLock))
{
    // A releaser that holds nothing is this handle's null.
    (void)Common::SimpleContracts::NotNull(_transactionLock.IsHeld() ? &_transactionLock : nullptr);
}

SqliteTransaction::~SqliteTransaction()
{
    const std::optional<TransactionDisposeBehaviour> behaviour = CompleteForDestruction();
    if (!behaviour)
        return;
    // The end is one more job behind the ones this transaction's users queued, so none of their
    // writes can run after it (outside the transaction). The transactionable's lock goes with the
    // job and is given back when the job ends, after the connection's lock.
    _connection->PostLocked([commit = *behaviour == TransactionDisposeBehaviour::Commit,
                             transactionLock = std::move(_transactionLock)](SQLiteConnection& connection) {
        try {
            if (commit)
                CommitLocked(connection);
            else
                connection.Rollback();
        } catch (...) {
            Logger::Error(QStringLiteral("Could not end the Transaction that was destroyed while open! ")
                          + Common::System::ExceptionFullText(std::current_exception()));
        }
    });
}

void SqliteTransaction::CommitLocked(SQLiteConnection& connection)
{
    std::exception_ptr commitFailure;
    try {
        connection.Execute(QStringLiteral("commit"));
        return;
    } catch (...) {
        commitFailure = std::current_exception();
    }
    const bool busy = IsBusy(commitFailure);
    // Busy leaves the transaction open; other failures may or may not, as SQLite reports.
    if (!busy && !connection.IsInTransaction())
        std::rethrow_exception(commitFailure);
    std::exception_ptr rollbackFailure;
    try {
        connection.Execute(QStringLiteral("rollback"));
    } catch (...) {
        rollbackFailure = std::current_exception();
    }
    if (!rollbackFailure)
        std::rethrow_exception(commitFailure);
    const QString message = busy ? QStringLiteral("Caugh Busy Exception on Commit, could not rollback Transaction!")
                                 : QStringLiteral("Caught Exception on Commit, could not rollback Transaction!");
    Logger::Error(message + QStringLiteral(" ") + Common::System::ExceptionFullText(rollbackFailure));
    throw Common::System::AggregateException(message, {commitFailure, rollbackFailure});
}

QCoro::Task<> SqliteTransaction::DoCommit()
{
    // Released when this coroutine ends, after the job has given the connection's lock back.
    Common::Threading::AsyncLock::Releaser transactionLock = std::move(_transactionLock);
    QCoro::Task<> commit = _connection->RunLockedAsync([](SQLiteConnection& connection) {
        CommitLocked(connection);
    });
    co_await std::move(commit);
}

QCoro::Task<> SqliteTransaction::DoRollback()
{
    Common::Threading::AsyncLock::Releaser transactionLock = std::move(_transactionLock);
    // SQLite may have rolled back on its own already (a full disk, an I/O error); then there is
    // nothing left to roll back.
    QCoro::Task<> rollback = _connection->RunLockedAsync([](SQLiteConnection& connection) {
        connection.Rollback();
    });
    co_await std::move(rollback);
}

} // namespace Lumivast::EntityModel::Sqlite::Transactional
