/*
 * Owns one prepared statement and hands it back exactly once, on destruction or when another is
 * assigned over it. A null pointer marks an object with nothing to hand back, which is how
 * moved-from objects are left. The cache is held by plain pointer and must outlive the statement.
 */
#include "Lumivast.Common.Sqlite/Database/detail/Statement.h"

#include "Lumivast.Common.Sqlite/Database/detail/StatementCache.h"

#include <sqlite3.h>

namespace Lumivast::Common::Sqlite::Database::detail {

Statement::Statement(sqlite3_stmt* statement, StatementCache* cache, QString sql) noexcept
    : _statement(statement)
    , _cache(cache)
    , _sql(std::move(sql))
{
}

Statement::~Statement()
{
    Release();
}

Statement::Statement(Statement&& other) noexcept
    : _statement(other._statement)
    , _cache(other._cache)
    , _sql(std::move(other._sql))
{
    other._statement = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // The statement held so far goes back first; overwriting the pointer would leak it.
        Release();
        _statement = other._statement;
        _cache = other._cache;
        _sql = std::move(other._sql);
        other._statement = nullptr;
    }
    return *this;
}

void Statement::Release() noexcept
{
    if (!_statement)
        return;
    if (_cache)
        _cache->Return(_sql, _statement);
    else
        sqlite3_finalize(_statement);
    _statement = nullptr;
}

} // namespace Lumivast::Common::Sqlite::Database::detail
