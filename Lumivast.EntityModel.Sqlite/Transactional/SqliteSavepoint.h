#pragma once

#include "Lumivast.EntityModel/Transactional/BaseTransaction.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Sqlite::Transactional {

//! A savepoint on one connection, opened when it is made, under a name unique on the connection.
//! Committing releases it; rolling back undoes its work and then releases it, so a savepoint
//! opened outside a transaction (which begins one) never leaves that transaction open. It holds
//! no lock between its statements: nested in a transaction it needs none, and on its own it
//! groups the statements of whoever uses the connection meanwhile.
class SqliteSavepoint final : public EntityModel::Transactional::BaseTransaction
{
    struct OpenedTag
    {
        explicit OpenedTag() = default;
    };

public:
    using LockedConnection = std::shared_ptr<Common::Sqlite::Database::SQLiteConnectionWithLock>;

    //! Opens the savepoint now, on the calling thread under the connection's lock.
    //! ArgumentNullException("connection") for null.
    explicit SqliteSavepoint(LockedConnection connection);
    //! Opens the savepoint as a job on the connection. ArgumentNullException("connection").
    [[nodiscard]] static QCoro::Task<std::unique_ptr<SqliteSavepoint>> OpenAsync(LockedConnection connection);
    //! A savepoint already opened under `savepointName`; only OpenAsync can name the tag.
    SqliteSavepoint(LockedConnection connection, QString savepointName, OpenedTag);
    //! Ends a savepoint still open as `Behaviour` says, as a job queued behind the jobs already
    //! waiting on the connection (it does not wait for it); failures are logged.
    ~SqliteSavepoint() override;

    [[nodiscard]] const QString& SavepointName() const noexcept { return _savepointName; }

protected:
    [[nodiscard]] QCoro::Task<> DoCommit() override;
    [[nodiscard]] QCoro::Task<> DoRollback() override;

private:
    static void RollbackLocked(Common::Sqlite::Database::SQLiteConnection& connection, const QString& savepoint);

    LockedConnection _connection;
    QString _savepointName;
};

} // namespace Lumivast::EntityModel::Sqlite::Transactional
