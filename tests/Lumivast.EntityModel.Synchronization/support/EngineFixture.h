/*
 * Lets a test arrange rows on both sides, run a synchronisation and look at the outcome. The
 * constructor builds in order of need: the server and a token, the HTTP client and adapter that
 * use them, then the database, its tables and the context that joins both sides. A test places
 * rows with PutServerRow and StoreLocal, calls Synchronise, and reads the result through Local,
 * LocalCount, TakeRequests or the returned parameter. Server rows, local rows and stored versions
 * outlast a run, so a second call continues from the first.
 */
#pragma once

// One record type synchronised against the reference server on loopback: the server with a
// signed-in user, a JSON client carrying the user's token, the remote adapter, a user database
// in a temporary folder with the record's table and the version table, and the run's context.

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/JsonHttpClient.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityManager.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntitySynchronizationExecutor.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/VersionStorageModel.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/IncrementalEntitySynchronisationStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/EntitySynchronisationBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapterRegistry.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationContext.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/TableVersionStorage.h"
#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"
#include "tests/support/AsyncTest.h"
#include "tools/ReferenceServer/Server.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Testing {

using Tests::Mould;

class EngineFixture
{
public:
    // Names the record's path for the server and the adapter alike; the two must agree for
    // requests to find the rows.
    static inline const QString Path = QStringLiteral("api/moulds");

    EngineFixture()
    {
        server.Start();
        server.AddPath(Path);
        server.AddUser({QStringLiteral("tech@example.test"), QStringLiteral("secret"), {}});
        // Issued by the server object directly, without a sign-in request. The address must be
        // that of the user added above.
        const auto tokens = server.IssueTokens(QStringLiteral("tech@example.test"));
        http = std::make_shared<Common::Net::Http::HttpClient>(std::make_shared<Common::Net::Http::QtClientHandler>());
        http->SetBaseAddress(QUrl(server.BaseUrl()));
        // As a default header it goes out with the requests of this client. Nothing here renews
        // the token, so it has to last as long as the fixture.
        http->DefaultRequestHeaders().Add(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + tokens.AccessToken);
        client = std::make_shared<Common::Net::Http::JsonHttpClient>(nullptr, http);
        adapter = std::make_shared<Services::Synchronization::Remote::RemoteAdapter<Mould>>(client, Path);
        registry->AddRemoteAdapter<Mould>(adapter);

        connection = std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
            std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(folder.path()).filePath("user.db")));
        // Both tables must exist before a run, because the repository and the version storage
        // created below read and write them.
        Lumivast::Testing::WaitFor(connection->CreateTableAsync<Mould>());
        Lumivast::Testing::WaitFor(connection->CreateTableAsync<Models::Database::VersionStorageModel>());
        entityManager = std::make_shared<EntityModel::Sqlite::SqliteEntityManager>(connection);
        entityManager->AddRepository(std::make_shared<EntityModel::SQLite::SqliteEntityRepository<Mould>>(connection));
        // No version is stored yet, so the storage answers 0 for Mould until one is written.
        versions = std::make_shared<Services::Synchronization::TableVersionStorage>(connection);
        context = std::make_shared<Services::Synchronization::SynchronizationContext>(
            versions, entityManager, registry, Implementations::SimpleStatusConstraints::DefaultCollection());
    }

    //! A server row of the record (as the server stores it after PutRow).
    QJsonObject PutServerRow(const QUuid& id, const QString& name)
    {
        // Returns what the server made of the row rather than the object sent, so LocalCopy can
        // start from the server's state. The level is the same for each row; tests tell rows apart
        // by id and name.
        return server.PutRow(Path, QJsonObject{{"Id", id.toString(QUuid::WithoutBraces)}, {"name", name}, {"level", 1}});
    }

    //! Stores a local row as it is.
    void StoreLocal(const std::shared_ptr<Mould>& row) { Lumivast::Testing::WaitFor(connection->InsertAsync(row)); }

    //! A local copy of a server row in the given status.
    std::shared_ptr<Mould> LocalCopy(const QJsonObject& serverRow, const QString& status)
    {
        // The status is set after parsing and so replaces whatever the JSON gave. The row is only
        // built here; it reaches the database through StoreLocal.
        auto row = std::make_shared<Mould>(Common::Serializing::Json::JsonConverter::FromJson<Mould>(serverRow));
        row->SyncStatus = status;
        return row;
    }

    // Queries the database at each call, so the result shows the stored state and not an object
    // the test still holds. Null means that no row has this id.
    [[nodiscard]] std::shared_ptr<Mould> Local(const QUuid& id)
    {
        const auto rows = Lumivast::Testing::WaitFor(
            connection->QueryAsync<Mould>(QStringLiteral("select * from Mould where Id = ?"), {id}));
        return rows.empty() ? nullptr : rows.front();
    }
    [[nodiscard]] int LocalCount()
    {
        // Counts rows whatever their SyncStatus, so a row merely marked by its status still
        // counts.
        return Lumivast::Testing::WaitFor(connection->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from Mould")));
    }

    //! One run of the record type with the system's builder and the incremental steps (plus the
    //! given ones); the run's parameter, to read its failures and statistics.
    SynchronizationParameterPtr Synchronise(SynchronizationDirection direction,
                                    std::vector<std::shared_ptr<Implementations::TaskFunction::IEntitySynchronizationStepBuilder<Mould>>>
                                        stepBuilders = {})
    {
        // The incremental builder is added only when the list is empty. A caller that passes
        // builders gets just those, in the given order, and has to include the incremental one
        // itself to keep its steps.
        if (stepBuilders.empty())
            stepBuilders.push_back(
                std::make_shared<Implementations::TaskFunction::Incremental::IncrementalEntitySynchronisationStepBuilder<Mould>>());
        // The run's own builder list stays empty because the builder for Mould is called directly
        // below.
        auto run = std::make_shared<SynchronizationParameter>(direction, SynchronizationParameter::EntityBuilderList());
        Services::Synchronization::EntitySynchronisationBuilder<Mould> builder(connection, std::move(stepBuilders));
        // Build joins the run and the context into the parameter for this one record type. The
        // executor works on that parameter, while the caller gets the run.
        auto parameter = builder.Build(run, context);
        Implementations::TaskFunction::EntitySynchronizationExecutor executor;
        // Waits for the end of the run, so the database and the request log can be checked right
        // after the call. Once a test requests a stop on cancel, later runs with the same source
        // start with a stopped token.
        Lumivast::Testing::WaitFor(executor.Run(parameter, cancel.get_token()));
        return run;
    }

    //! "METHOD path" of the requests to the record's path since the last call.
    QStringList TakeRequests()
    {
        // Takes whatever the server has logged, without filtering by path, and then empties the
        // log. Calling it once and dropping the result therefore leaves only the requests of the
        // next run to be checked.
        QStringList requests;
        for (const auto& request : server.RequestLog())
            requests << request.Method + QLatin1Char(' ') + request.Path;
        server.ClearRequestLog();
        return requests;
    }

    // Members are destroyed in reverse order: the server and the folder come first so that they
    // outlive the clients and the connection that use them.
    ReferenceServer::Server server;
    QTemporaryDir folder;
    std::shared_ptr<Common::Net::Http::HttpClient> http;
    std::shared_ptr<Common::Net::Http::JsonHttpClient> client;
    std::shared_ptr<Services::Synchronization::Remote::IRemoteAdapter<Mould>> adapter;
    // Created here and not in the constructor's body, which already registers the adapter on it.
    std::shared_ptr<Services::Synchronization::Remote::RemoteAdapterRegistry> registry =
        std::make_shared<Services::Synchronization::Remote::RemoteAdapterRegistry>();
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection;
    std::shared_ptr<EntityModel::Sqlite::SqliteEntityManager> entityManager;
    std::shared_ptr<IVersionStorage> versions;
    std::shared_ptr<Services::Synchronization::SynchronizationContext> context;
    std::stop_source cancel;
};

} // namespace Lumivast::EntityModel::Synchronization::Testing
