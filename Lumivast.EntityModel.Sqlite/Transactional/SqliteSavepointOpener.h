#pragma once

#include "Lumivast.EntityModel.Sqlite/SqliteConnectionHolder.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteSavepoint.h"
#include "Lumivast.EntityModel/Transactional/ITransactionable.h"

#include <memory>
#include <stop_token>

namespace Lumivast::EntityModel::Sqlite::Transactional {

//! Hands out savepoints on one connection: the nested units of work inside a transaction. It
//! holds no lock, so savepoints may nest freely. Safe from any thread.
class SqliteSavepointOpener : public SQLite::SqliteConnectionHolder,
                              public EntityModel::Transactional::ITransactionable
{
public:
    SqliteSavepointOpener(std::shared_ptr<Common::Sqlite::IDatabaseProvider> databaseProvider, QString connectionLabel)
        : SqliteConnectionHolder(std::move(databaseProvider), std::move(connectionLabel))
    {
    }
    explicit SqliteSavepointOpener(AsyncConnection connection)
        : SqliteConnectionHolder(std::move(connection))
    {
    }

    //! OperationCanceledException when the token is already stopped; otherwise a savepoint
    //! opened as a job on the connection.
    [[nodiscard]] QCoro::Task<std::unique_ptr<EntityModel::Transactional::ITransaction>>
    BeginTransactionAsync(std::stop_token cancellationToken = {}) override;

    //! A savepoint opened now on the calling thread.
    [[nodiscard]] std::unique_ptr<SqliteSavepoint> BeginTransaction() const
    {
        return std::make_unique<SqliteSavepoint>(LockingConnection());
    }
};

} // namespace Lumivast::EntityModel::Sqlite::Transactional
