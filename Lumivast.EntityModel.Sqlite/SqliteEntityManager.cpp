/*
 * Builds the entity manager by handing its base one new SqliteTransactionable, made from either a
 * provider with a label or a fixed connection.
 */
#include "Lumivast.EntityModel.Sqlite/SqliteEntityManager.h"

#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"

namespace Lumivast::EntityModel::Sqlite {

// No argument is checked here; an exception from the SqliteTransactionable constructor leaves
// before the base is built.
SqliteEntityManager::SqliteEntityManager(std::shared_ptr<Common::Sqlite::IDatabaseProvider> databaseProvider,
                                         QString connectionLabel)
    : EntityManager(std::make_shared<Transactional::SqliteTransactionable>(std::move(databaseProvider), std::move(connectionLabel)))
{
}

SqliteEntityManager::SqliteEntityManager(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection)
    : EntityManager(std::make_shared<Transactional::SqliteTransactionable>(std::move(connection)))
{
}

} // namespace Lumivast::EntityModel::Sqlite
