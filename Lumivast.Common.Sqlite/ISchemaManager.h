#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>

namespace Lumivast::Common::Sqlite {

//! The schema of one kind of database and its version: creates, drops and updates the tables,
//! views and scripts on a connection, and reads the version the database carries.
class ISchemaManager
{
public:
    using Connection = std::shared_ptr<Database::SQLiteAsyncConnectionExt>;

    virtual ~ISchemaManager() = default;

    //! The version stored in the database.
    [[nodiscard]] virtual QCoro::Task<std::int32_t> GetDatabaseSchemaVersion(Connection connection) = 0;
    //! The version the schema code describes.
    [[nodiscard]] virtual std::uint32_t TargetSchemaVersion() const = 0;
    virtual void SetTargetSchemaVersion(std::uint32_t targetSchemaVersion) = 0;
    //! Drops and creates the schema; the stored version stays as it is.
    [[nodiscard]] virtual QCoro::Task<> Recreate(Connection connection) = 0;
    //! Creates or migrates the schema to the target version and stores that version.
    [[nodiscard]] virtual QCoro::Task<> Update(Connection connection) = 0;
    //! Creates what is missing of the schema; the stored version stays as it is.
    [[nodiscard]] virtual QCoro::Task<> Create(Connection connection) = 0;
    //! Drops the schema; the stored version stays as it is.
    [[nodiscard]] virtual QCoro::Task<> Drop(Connection connection) = 0;
};

} // namespace Lumivast::Common::Sqlite
