/*
 * Keeps idle prepared statements in a list ordered by last return, with a hash from SQL text to
 * list position. Take removes a statement from both, and Return puts it in front again or
 * finalizes it. The mutex guards list and hash together.
 */
#include "Lumivast.Common.Sqlite/Database/detail/StatementCache.h"

#include <sqlite3.h>

namespace Lumivast::Common::Sqlite::Database::detail {

sqlite3_stmt* StatementCache::Take(const QString& sql)
{
    std::lock_guard lock(_mutex);
    const auto found = _index.find(sql);
    if (found == _index.end())
        return nullptr;
    sqlite3_stmt* statement = found.value()->Statement;
    // The list entry goes first, since its position is read from the hash entry erased next.
    _entries.erase(found.value());
    _index.erase(found);
    return statement;
}

void StatementCache::Return(const QString& sql, sqlite3_stmt* statement) noexcept
{
    sqlite3_reset(statement);
    // A reset keeps the bound values, so they are cleared separately.
    sqlite3_clear_bindings(statement);
    sqlite3_stmt* toFinalize = nullptr;
    {
        std::lock_guard lock(_mutex);
        // Two statements of the same text can be in use at once; the second to come back is
        // finalized.
        if (_closed || _capacity == 0 || _index.contains(sql)) {
            toFinalize = statement;
        } else {
            try {
                _entries.push_front(Entry{sql, statement});
                _index.insert(sql, _entries.begin());
            } catch (...) {
                toFinalize = statement;
            }
            // With a capacity of 2, returning A, B, then C gives C, B, A, and A is dropped.
            if (!toFinalize && _entries.size() > _capacity) {
                toFinalize = _entries.back().Statement;
                _index.remove(_entries.back().Sql);
                _entries.pop_back();
            }
        }
    }
    if (toFinalize)
        sqlite3_finalize(toFinalize);
}

void StatementCache::Close() noexcept
{
    Clear();
    std::lock_guard lock(_mutex);
    _closed = true;
}

void StatementCache::Clear() noexcept
{
    // Swapped out under the mutex and finalized after it is let go, so other threads wait only
    // briefly.
    std::list<Entry> entries;
    {
        std::lock_guard lock(_mutex);
        entries.swap(_entries);
        _index.clear();
    }
    for (const Entry& entry : entries)
        sqlite3_finalize(entry.Statement);
}

} // namespace Lumivast::Common::Sqlite::Database::detail
