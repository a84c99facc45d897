#pragma once

#include "Lumivast.EntityModel/Implementations/EntityManager.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/IDatabaseProvider.h"

#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Sqlite {

//! The entity manager of one SQLite connection: its transactions are those of a new
//! SqliteTransactionable on the connection; it starts with no repositories.
class SqliteEntityManager : public Implementations::EntityManager
{
public:
    //! The connection of the label, looked up on every use (ArgumentNullException for a
    //! missing provider or label).
    SqliteEntityManager(std::shared_ptr<Common::Sqlite::IDatabaseProvider> databaseProvider, QString connectionLabel);
    //! A fixed connection (ArgumentNullException("connection") for none).
    explicit SqliteEntityManager(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection);
};

} // namespace Lumivast::EntityModel::Sqlite
