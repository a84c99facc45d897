/*
 * Tells the engine which record types take part and builds the entity manager that stores them,
 * with repositories and transactions sharing the connection passed in.
 */
#pragma once

// The entity registry of the engine's database tests: the test record Mould, plus the user row.

#include "Lumivast.EntityModel.Synchronization/IAppEntityDefinition.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"
#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"

#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"

namespace Lumivast::EntityModel::Synchronization::Tests {

class TestEntityDefinition : public IAppEntityDefinition
{
public:
    [[nodiscard]] std::vector<Common::Sqlite::Database::RecordType> EntityTypes() const override
    {
        // Lists Mould alone; the user row gets a repository below but is not reported as an entity
        // type.
        return {Common::Sqlite::Database::RecordType::Of<Mould>()};
    }

    [[nodiscard]] std::shared_ptr<EntityModel::Implementations::EntityManager>
    CreateEntityManager(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection) const override
    {
        // SQLite transactions belong to a connection, so the transactionable must get the same one
        // as the repositories for their writes to fall inside its transactions.
        auto manager = std::make_shared<EntityModel::Implementations::EntityManager>(
            std::make_shared<EntityModel::Sqlite::Transactional::SqliteTransactionable>(connection));
        manager->AddRepository(std::make_shared<EntityModel::SQLite::SqliteEntityRepository<Mould>>(connection));
        manager->AddRepository(
            std::make_shared<EntityModel::SQLite::SqliteEntityRepository<Models::Database::User::User>>(connection));
        return manager;
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Tests
