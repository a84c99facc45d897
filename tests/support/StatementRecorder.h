#pragma once

#include <QString>

#include <sqlite3.h>

#include <mutex>
#include <vector>

namespace Lumivast::Testing {

//! Records the text of every statement SQLite starts on a connection (from any thread), so tests
//! can see what was sent and that nothing was.
class StatementRecorder
{
public:
    explicit StatementRecorder(sqlite3* db) : _db(db)
    {
        sqlite3_trace_v2(_db, SQLITE_TRACE_STMT, &StatementRecorder::OnTrace, this);
    }
    ~StatementRecorder() { sqlite3_trace_v2(_db, 0, nullptr, nullptr); }
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    [[nodiscard]] std::vector<QString> Statements() const
    {
        std::lock_guard lock(_mutex);
        return _statements;
    }
    void Clear()
    {
        std::lock_guard lock(_mutex);
        _statements.clear();
    }

private:
    static int OnTrace(unsigned, void* context, void* statement, void*)
    {
        auto* self = static_cast<StatementRecorder*>(context);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        std::lock_guard lock(self->_mutex);
        self->_statements.push_back(QString::fromUtf8(sql ? sql : ""));
        return 0;
    }

    sqlite3* _db;
    mutable std::mutex _mutex;
    std::vector<QString> _statements;
};

} // namespace Lumivast::Testing
