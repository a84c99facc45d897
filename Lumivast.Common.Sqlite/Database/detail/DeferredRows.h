#pragma once

#include "Lumivast.Common.Sqlite/Database/SqlValue.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common.Sqlite/Database/detail/Statement.h"

#include <memory>
#include <vector>

namespace Lumivast::Common::Sqlite::Database {
class SQLiteConnection;
}

namespace Lumivast::Common::Sqlite::Database::detail {

//! The rows of one running query, read one at a time into new records. Move-only.
class DeferredRows
{
public:
    DeferredRows(SQLiteConnection& connection, std::shared_ptr<const TableMapping> map, QString sql,
                 std::vector<SqlValue> args);

    DeferredRows(DeferredRows&&) noexcept = default;
    DeferredRows& operator=(DeferredRows&&) noexcept = default;

    //! The next record, or null after the last row. Raises SQLiteException.
    [[nodiscard]] std::shared_ptr<void> Next();

    //! Reads every row of a prepared, bound statement (the list form of a query).
    [[nodiscard]] static std::vector<std::shared_ptr<void>> ReadAll(SQLiteConnection& connection,
                                                                   const TableMapping& map,
                                                                   const Statement& statement);

private:
    SQLiteConnection* _connection;
    std::shared_ptr<const TableMapping> _map;
    std::vector<SqlValue> _args; // bound without copying, so kept as long as the statement
    Statement _statement;
    std::vector<const TableMapping::Column*> _columns;
    bool _done = false;
};

} // namespace Lumivast::Common::Sqlite::Database::detail
