#pragma once

#include <QString>

struct sqlite3_stmt;

namespace Lumivast::Common::Sqlite::Database::detail {

class StatementCache;

//! One prepared statement in use. Move-only; on destruction it goes back to its connection's
//! cache (reset, bindings cleared) or is finalized when it was not cached.
class Statement
{
public:
    Statement() noexcept = default;
    Statement(sqlite3_stmt* statement, StatementCache* cache, QString sql) noexcept;
    ~Statement();

    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] sqlite3_stmt* Get() const noexcept { return _statement; }
    [[nodiscard]] const QString& Sql() const noexcept { return _sql; }

private:
    void Release() noexcept;

    sqlite3_stmt* _statement = nullptr;
    StatementCache* _cache = nullptr;
    QString _sql;
};

} // namespace Lumivast::Common::Sqlite::Database::detail
