/*
 * Carries one SQLite savepoint from opening to its end by handing lambdas to the shared
 * connection, which runs them on the underlying SQLiteConnection. Both ways of opening keep the
 * name SaveTransactionPoint returned, and every later release or rollback addresses the savepoint
 * by it. DoCommit and DoRollback await their job, whereas the destructor only posts one. Both
 * rollback paths go through RollbackLocked.
 */
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteSavepoint.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Sqlite::Transactional {

using Common::Debugging::Logger;
using Common::Sqlite::Database::SQLiteConnection;
using Common::Sqlite::Database::SQLiteConnectionWithLock;
using TransactionDisposeBehaviour = EntityModel::Transactional::TransactionDisposeBehaviour;

namespace {

// Lets the constructors reject null in their initializer lists, before a body dereferences the
// pointer.
SqliteSavepoint::LockedConnection Required(SqliteSavepoint::LockedConnection connection)
{
    if (!connection)
        throw Common::System::ArgumentNullException(QStringLiteral("connection"));
    return connection;
}

} // namespace

SqliteSavepoint::SqliteSavepoint(LockedConnection connection)
    : _connection(Required(std::move(connection)))
{
    _savepointName = _connection->Lock()->SaveTransactionPoint();
}

SqliteSavepoint::SqliteSavepoint(LockedConnection connection, QString savepointName, OpenedTag)
    : _connection(Required(std::move(connection)))
    , _savepointName(std::move(savepointName))
{
}

QCoro::Task<std::unique_ptr<SqliteSavepoint>> SqliteSavepoint::OpenAsync(LockedConnection connection)
{
    // Inside a coroutine the exception for null reaches the caller when the task is awaited, not
    // at the call.
    connection = Required(std::move(connection));
    QCoro::Task<QString> open = connection->RunLockedAsync([](SQLiteConnection& locked) {
        return locked.SaveTransactionPoint();
    });
    // The connection is moved into the savepoint only after this await, so the frame keeps it
    // alive while the job runs.
    QString name = co_await std::move(open);
    co_return std::make_unique<SqliteSavepoint>(std::move(connection), std::move(name), OpenedTag());
}

SqliteSavepoint::~SqliteSavepoint()
{
    const std::optional<TransactionDisposeBehaviour> behaviour = CompleteForDestruction();
    if (!behaviour)
        return;
    // Queued behind the jobs already waiting, so writes meant for the savepoint land inside it.
    _connection->PostLocked([release = *behaviour == TransactionDisposeBehaviour::Commit,
                             name = _savepointName](SQLiteConnection& connection) {
        // Nobody awaits a posted job, so a failure can only be logged here.
        try {
            if (release)
                connection.Release(name);
            else
                RollbackLocked(connection, name);
        } catch (...) {
            Logger::Error(QStringLiteral("Could not end the Savepoint that was destroyed while open! ")
                          + Common::System::ExceptionFullText(std::current_exception()));
        }
    });
}

void SqliteSavepoint::RollbackLocked(SQLiteConnection& connection, const QString& savepoint)
{
    // After SQLite rolled the whole transaction back on its own the savepoint is gone.
    if (!connection.IsInTransaction())
        return;
    // Must come before the release: releasing first would keep the work, so a row inserted since
    // the savepoint would pass into the enclosing transaction.
    connection.RollbackTo(savepoint);
    // "rollback to" keeps the savepoint open; releasing it now commits nothing (its work is
    // undone) and ends the transaction it began when it was the outermost.
    connection.Release(savepoint);
}

// Releasing an outermost savepoint commits in SQLite, so this can fail as a commit does; the
// exception surfaces at the await.
QCoro::Task<> SqliteSavepoint::DoCommit()
{
    QCoro::Task<> release = _connection->RunLockedAsync(
        [name = _savepointName](SQLiteConnection& connection) { connection.Release(name); });
    co_await std::move(release);
}

QCoro::Task<> SqliteSavepoint::DoRollback()
{
    QCoro::Task<> rollback = _connection->RunLockedAsync(
        [name = _savepointName](SQLiteConnection& connection) { RollbackLocked(connection, name); });
    co_await std::move(rollback);
}

} // namespace Lumivast::EntityModel::Sqlite::Transactional
