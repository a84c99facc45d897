/*
 * Turns the rows of a prepared query into records made by a table mapping. Result columns are
 * matched to mapped columns once, up front, and that list is reused for each row. Rows come either
 * one per call through Next, which owns its statement, or all together through ReadAll, which
 * borrows one from the caller. Both step the statement through the connection, so the connection
 * must outlive the reading.
 */
#include "Lumivast.Common.Sqlite/Database/detail/DeferredRows.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteConnection.h"

#include <sqlite3.h>

namespace Lumivast::Common::Sqlite::Database::detail {

namespace {

//! The mapped column of each result column, null for result columns the record does not have.
std::vector<const TableMapping::Column*> MatchColumns(const TableMapping& map, sqlite3_stmt* statement)
{
    const int count = sqlite3_column_count(statement);
    std::vector<const TableMapping::Column*> columns(static_cast<std::size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) {
        // SQLite answers a null name when it runs out of memory; the slot then stays null and the
        // column is skipped. For "select Id, 1 as Extra" on a record without Extra, the list is
        // the Id column, then null.
        if (const char* name = sqlite3_column_name(statement, i))
            columns[static_cast<std::size_t>(i)] = map.FindColumn(QString::fromUtf8(name));
    }
    return columns;
}

} // namespace

DeferredRows::DeferredRows(SQLiteConnection& connection, std::shared_ptr<const TableMapping> map,
                           QString sql, std::vector<SqlValue> args)
    : _connection(&connection)
    , _map(std::move(map))
    , _args(std::move(args))
    , _statement(connection.Prepare(sql))
{
    connection.Bind(_statement, _args);
    // The pointers lead into the mapping, which _map keeps alive as long as this object.
    _columns = MatchColumns(*_map, _statement.Get());
}

std::shared_ptr<void> DeferredRows::Next()
{
    // The statement is already given up here, so a call after the end must not step it again.
    if (_done)
        return nullptr;
    if (!_connection->Step(_statement)) {
        _done = true;
        _statement = Statement(); // back to the cache as soon as the last row is read
        return nullptr;
    }
    // Members with no matching result column keep what CreateInstance gave them.
    std::shared_ptr<void> record = _map->CreateInstance();
    for (std::size_t i = 0; i < _columns.size(); ++i) {
        if (_columns[i])
            _columns[i]->SetValue(record.get(), SQLiteConnection::ReadColumn(_statement, static_cast<int>(i)));
    }
    return record;
}

std::vector<std::shared_ptr<void>> DeferredRows::ReadAll(SQLiteConnection& connection, const TableMapping& map,
                                                        const Statement& statement)
{
    // Only borrowed: the caller keeps the mapping alive and releases the statement.
    const std::vector<const TableMapping::Column*> columns = MatchColumns(map, statement.Get());
    std::vector<std::shared_ptr<void>> records;
    while (connection.Step(statement)) {
        std::shared_ptr<void> record = map.CreateInstance();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i])
                columns[i]->SetValue(record.get(), SQLiteConnection::ReadColumn(statement, static_cast<int>(i)));
        }
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace Lumivast::Common::Sqlite::Database::detail
