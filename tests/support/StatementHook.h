#pragma once

#include <QString>

#include <sqlite3.h>

#include <functional>
#include <utility>

namespace Lumivast::Testing {

//! Calls a function when SQLite starts a statement on a connection and when it has finished it,
//! on the thread that runs the statement (the connection's own). A test that blocks in the
//! function holds that connection at that point of its work, which forces an interleaving with
//! another connection to the same file. Install and remove it while the connection is idle.
class StatementHook
{
public:
    enum class Moment
    {
        Start,
        End,
    };
    using Callback = std::function<void(Moment moment, const QString& sql)>;

    StatementHook(sqlite3* db, Callback callback) : _db(db), _callback(std::move(callback))
    {
        sqlite3_trace_v2(_db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementHook::OnTrace, this);
    }
    ~StatementHook() { sqlite3_trace_v2(_db, 0, nullptr, nullptr); }
    StatementHook(const StatementHook&) = delete;
    StatementHook& operator=(const StatementHook&) = delete;

    //! Whether the connection holds the database's write lock (a write transaction is open).
    [[nodiscard]] static bool HoldsWriteLock(sqlite3* db) { return sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE; }

private:
    static int OnTrace(unsigned event, void* context, void* statement, void* detail)
    {
        auto* self = static_cast<StatementHook*>(context);
        // A statement start of a trigger's program reports its comment, not a statement.
        if (event == SQLITE_TRACE_STMT && detail && static_cast<const char*>(detail)[0] == '-')
            return 0;
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        self->_callback(event == SQLITE_TRACE_STMT ? Moment::Start : Moment::End, QString::fromUtf8(sql ? sql : ""));
        return 0;
    }

    sqlite3* _db;
    Callback _callback;
};

} // namespace Lumivast::Testing
