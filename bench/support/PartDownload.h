/*
 * Opens user databases with the engine's settings and runs one first download of the parts into
 * them. CreatePartDatabase has to come first for a new file, since it makes the tables;
 * OpenUserDatabase alone serves for further connections to it. PartDownload wires the engine's
 * parts together in its constructor, Run carries the download out, and Succeeded reads the result
 * from the parameter object shared with the run. Opening and creating block until done, while Run
 * returns a task that the caller awaits.
 */
#pragma once

#include "bench/support/PartRows.h"
#include "bench/support/SignedInJsonClient.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityManager.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntitySynchronizationExecutor.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/VersionStorageModel.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DBPragmas.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/EntitySynchronisationBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IncrementalEntityDownloadSynchronisationStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapterRegistry.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationContext.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/TableVersionStorage.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace Bench {

using PartConnection = std::shared_ptr<Lumivast::Common::Sqlite::Database::SQLiteAsyncConnectionExt>;

//! A connection to the user database at `path` as the engine opens each of its own: its pragma
//! table (a write-ahead journal, the one-second busy wait).
inline PartConnection OpenUserDatabase(const QString& path)
{
    auto connection = std::make_shared<Lumivast::Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
        std::make_shared<Lumivast::Common::Sqlite::Database::SQLiteConnectionWithLock>(path));
    QCoro::waitFor(Lumivast::Common::Sqlite::Extensions::SqlitePragmaExtensions::SetPragmas(
        connection, Lumivast::EntityModel::Synchronization::Services::Database::DBPragmas::Pragmas()));
    return connection;
}

//! The user database at `path` with the tables a download of the parts writes.
inline PartConnection CreatePartDatabase(const QString& path)
{
    PartConnection connection = OpenUserDatabase(path);
    // Besides the parts, the download needs the table for versions, as its version storage works
    // on this same connection. Both must exist before a PartDownload on it is run.
    QCoro::waitFor(connection->CreateTableAsync<Part>());
    QCoro::waitFor(connection->CreateTableAsync<Lumivast::EntityModel::Synchronization::Models::Database::VersionStorageModel>());
    return connection;
}

//! A first download of the parts on one connection, as a run makes it: remote adapter (HTTP,
//! pages decoded on the thread pool), download worker and the guarded batched upsert on the
//! connection's executor.
class PartDownload
{
public:
    // Only builds the objects; the download starts with Run, so a caller that times Run leaves
    // this setup out. The repository, the entity manager, the version storage and the builder all
    // get the same connection, which keeps the download's database work on one connection.
    PartDownload(const PartConnection& connection, const QString& baseUrl)
    {
        namespace Sync = Lumivast::EntityModel::Synchronization;
        namespace Services = Sync::Services::Synchronization;
        // The credentials are the ones ServeParts writes into the server's seed, so baseUrl has to
        // belong to a server started with them.
        auto client = SignedInJsonClient(baseUrl, PartUserEmail, PartUserPassword);
        auto registry = std::make_shared<Services::Remote::RemoteAdapterRegistry>();
        registry->AddRemoteAdapter<Part>(std::make_shared<Services::Remote::RemoteAdapter<Part>>(client, PartPath));
        auto entityManager = std::make_shared<Lumivast::EntityModel::Sqlite::SqliteEntityManager>(connection);
        entityManager->AddRepository(std::make_shared<Lumivast::EntityModel::SQLite::SqliteEntityRepository<Part>>(connection));
        auto context = std::make_shared<Services::SynchronizationContext>(
            std::make_shared<Services::TableVersionStorage>(connection), entityManager, registry,
            Sync::Implementations::SimpleStatusConstraints::DefaultCollection());
        auto incremental =
            std::make_shared<Sync::Implementations::TaskFunction::Incremental::IncrementalEntitySynchronisationStepBuilder<Part>>();
        Services::EntitySynchronisationBuilder<Part> builder(
            connection, {std::make_shared<Services::IncrementalEntityDownloadSynchronisationStepBuilder<Part>>(incremental)});
        // The list of entity builders stays empty because the single entity is built directly
        // below and handed to the executor by Run.
        _run = std::make_shared<Sync::SynchronizationParameter>(Sync::SynchronizationDirection::Incoming,
                                                                Sync::SynchronizationParameter::EntityBuilderList());
        _entity = builder.Build(_run, context);
    }

    //! Runs the download to its end.
    [[nodiscard]] QCoro::Task<> Run()
    {
        // The coroutine works on this object's members, so the PartDownload must outlive the
        // returned task. The executor's result is dropped; the outcome is read through Succeeded
        // once the task has finished.
        QCoro::Task<Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::EntitySynchronizationParameterPtr>
            running = _executor.Run(_entity);
        (void)co_await std::move(running);
    }
    //! Whether the run reported success.
    [[nodiscard]] bool Succeeded() const { return _run->Success(); }

private:
    // Given to the builder and kept here, so that the outcome can be read after the run.
    std::shared_ptr<Lumivast::EntityModel::Synchronization::SynchronizationParameter> _run;
    Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::EntitySynchronizationParameterPtr _entity;
    Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::EntitySynchronizationExecutor _executor;
};

} // namespace Bench
