#pragma once

#include <QHash>
#include <QString>

#include <cstddef>
#include <list>
#include <mutex>

struct sqlite3_stmt;

namespace Lumivast::Common::Sqlite::Database::detail {

//! The prepared statements of one connection by SQL text, least recently used first out. A
//! statement is taken out while in use, so two users of the same text never share one.
class StatementCache
{
public:
    explicit StatementCache(std::size_t capacity) : _capacity(capacity) {}
    ~StatementCache() { Clear(); }

    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    //! A cached statement for the text, taken out of the cache, or null.
    [[nodiscard]] sqlite3_stmt* Take(const QString& sql);
    //! Puts a statement back (reset, bindings cleared); finalizes it when the cache is closed,
    //! already holds that text, or another one falls out.
    void Return(const QString& sql, sqlite3_stmt* statement) noexcept;
    //! Finalizes every cached statement; later returns finalize at once.
    void Close() noexcept;
    //! Finalizes every cached statement; the cache stays usable.
    void Clear() noexcept;

private:
    struct Entry
    {
        QString Sql;
        sqlite3_stmt* Statement;
    };

    std::mutex _mutex;
    std::size_t _capacity;
    bool _closed = false;
    std::list<Entry> _entries; // most recently returned first
    QHash<QString, std::list<Entry>::iterator> _index;
};

} // namespace Lumivast::Common::Sqlite::Database::detail
