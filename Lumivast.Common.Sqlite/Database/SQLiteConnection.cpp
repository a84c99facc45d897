/*
 * Runs SQL and record operations on one SQLite handle. A statement goes through Prepare, which
 * reuses a cached one where it can, then Bind, then repeated calls of Step, and its values come
 * back through ReadColumn or DeferredRows. Table and record operations take names, columns and SQL
 * from a TableMapping and use the same path. Around it runs the waiting for locks: SQLite calls
 * OnBusy when a lock is refused, Step reports releases to the LockWaiters of the database file,
 * and new transactions first yield to connections already waiting there.
 */
#include "Lumivast.Common.Sqlite/Database/SQLiteConnection.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/SqliteTuning.h"
#include "Lumivast.Common.Sqlite/Database/detail/DeferredRows.h"
#include "Lumivast.Common.Sqlite/Database/detail/LockWaiters.h"
#include "Lumivast.Common.Sqlite/Database/detail/StatementCache.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <thread>

namespace Lumivast::Common::Sqlite::Database {

using System::ArgumentException;
using System::InvalidOperationException;
using System::NotSupportedException;
using System::ObjectDisposedException;

namespace {

// The handle's message is the more specific one, but it describes the latest call on the handle,
// so it must be read before another call is made. Without a handle, SQLite's general text for the
// code is used.
QString ErrorMessage(sqlite3* db, int result)
{
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(result));
}

//! Whether the rest of a statement text holds anything but blanks and semicolons.
bool HasMoreThanSeparators(const char* tail)
{
    // Comments count as content here: "; \n" gives false but "; -- x" gives true, so Prepare still
    // has to compile the rest to know whether it is a statement. A null tail gives false.
    for (; tail && *tail; ++tail) {
        if (*tail != ';' && *tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r')
            return true;
    }
    return false;
}

const QString NoSuchRecordMessage = QStringLiteral("Sequence contains no elements");

//! Process-wide settings that SQLite accepts only before its first use. When something else in
//! the process has used SQLite first, they are refused and its defaults stay.
void ConfigureSqliteOnce()
{
    // sqlite3_config is not thread-safe, so connections opened at the same time wait here until
    // the one call is done. Its result is dropped because a refusal is acceptable.
    static std::once_flag once;
    std::call_once(once, [] { (void)sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, SqliteTuning::StatementJournalSpill); });
}

} // namespace

SQLiteConnection::SQLiteConnection(SQLiteConnectionString connectionString)
    : _connectionString(std::move(connectionString))
    , _statements(std::make_unique<detail::StatementCache>(SqliteTuning::StatementCacheCapacity))
{
    // Has to come before sqlite3_open_v2, which initialises the library and so ends the time in
    // which the setting is accepted.
    ConfigureSqliteOnce();
    if (!_connectionString.Key.isEmpty())
        throw NotSupportedException(
            QStringLiteral("Encrypted databases are not supported: open without a key"));
    // Every shared connection is used from its executor and, for short reads, from other
    // threads under its lock: SQLite's own serialisation keeps the handle safe either way.
    const int flags = (_connectionString.OpenFlags.toInt() & ~int(SQLiteOpenFlag::NoMutex))
        | SQLITE_OPEN_FULLMUTEX;
    const QByteArray path = _connectionString.DatabasePath.toUtf8();
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(path.constData(), &db, flags, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the details and must be closed
        // here, since the destructor does not run for an object whose constructor throws. Message
        // and code are read first because closing discards them; closing a null handle does
        // nothing.
        const QString message = ErrorMessage(db, result);
        const int extended = db ? sqlite3_extended_errcode(db) : result;
        sqlite3_close(db);
        throw SQLiteException(result, extended,
                              QStringLiteral("Could not open database file: %1 (%2)")
                                  .arg(_connectionString.DatabasePath, message));
    }
    // From here on calls return the detailed code, for example 2067 for a unique violation instead
    // of the plain 19 for any constraint. The low byte still holds the plain code.
    sqlite3_extended_result_codes(db, 1);
    _db = db;
    // An in-memory or temporary database has no file name, and no other connection to wait for.
    const QString file = QString::fromUtf8(sqlite3_db_filename(db, "main"));
    // The canonical path resolves links and relative parts, so different spellings of one file
    // lead to the same LockWaiters. If it comes back empty, _lockWaiters stays null and
    // WaitForLock sleeps instead.
    const QString canonical = file.isEmpty() ? QString() : QFileInfo(file).canonicalFilePath();
    if (!canonical.isEmpty())
        _lockWaiters = detail::LockWaiters::ForFile(canonical);
    // Must follow the assignment of _db, which SetBusyTimeout checks through EnsureOpen.
    SetBusyTimeout(SqliteTuning::DefaultBusyTimeout);
}

SQLiteConnection::SQLiteConnection(const QString& databasePath)
    : SQLiteConnection(SQLiteConnectionString(databasePath))
{
}

SQLiteConnection::~SQLiteConnection()
{
    if (!_db)
        return;
    // Takes back a registration that still stands; otherwise other connections to the file would
    // keep yielding to a waiter that no longer exists.
    StopWaiting();
    _statements->Close();
    // A statement still held (a deferred result outliving the connection) keeps the database
    // open until it is finalized; never raise from here.
    sqlite3_close_v2(_db.exchange(nullptr));
}

void SQLiteConnection::Close()
{
    sqlite3* const db = _db.load();
    if (!db)
        return;
    // Cached statements go first because sqlite3_close refuses with SQLITE_BUSY while any prepared
    // statement remains. If one is still held elsewhere, the close throws and the connection stays
    // open: the cache is shut and _db cleared only after success. A second Close returns early.
    _statements->Clear();
    const int result = sqlite3_close(db);
    if (result != SQLITE_OK)
        ThrowError(result);
    _statements->Close();
    _db = nullptr;
}

void SQLiteConnection::EnsureOpen() const
{
    if (!_db)
        throw ObjectDisposedException(QStringLiteral("SQLiteConnection"),
                                      QStringLiteral("The database connection is closed: %1")
                                          .arg(_connectionString.DatabasePath));
}

void SQLiteConnection::SetBusyTimeout(std::chrono::milliseconds timeout)
{
    EnsureOpen();
    // Negative values become 0, and anything above INT_MAX becomes 2147483647 ms, about 24.8 days.
    const auto milliseconds = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, INT_MAX);
    // No handler fails at once, as SQLite's own timeout of 0 does.
    const int result = milliseconds > 0 ? sqlite3_busy_handler(_db, &SQLiteConnection::OnBusy, this)
                                        : sqlite3_busy_handler(_db, nullptr, nullptr);
    if (result != SQLITE_OK)
        ThrowError(result);
    _busyTimeout = std::chrono::milliseconds(milliseconds);
}

// SQLite passes back the pointer registered in SetBusyTimeout, so the connection must stay at its
// address while the handler is set. A result of 0 makes SQLite give up with SQLITE_BUSY; any other
// makes it try the lock again.
int SQLiteConnection::OnBusy(void* connection, int attempts)
{
    return static_cast<SQLiteConnection*>(connection)->WaitForLock(attempts);
}

int SQLiteConnection::WaitForLock(int attempts)
{
    const auto now = std::chrono::steady_clock::now();
    // SQLite counts attempts from 0 for each lock it waits for, so 0 starts a new wait and a new
    // time limit. One statement may wait several times; the flag keeps it to a single Enter,
    // matched by the single Leave in StopWaiting.
    if (attempts == 0) {
        _busySince = now;
        if (_lockWaiters && !_waitingForLock) {
            _lockWaiters->Enter();
            _waitingForLock = true;
        }
    }
    const auto waited = now - _busySince;
    if (waited >= _busyTimeout)
        return 0;
    // Rounding up avoids a zero wait that would spin: with a timeout of 1000 ms and 999.4 ms gone,
    // the slice is 1 ms. The upper cap makes SQLite retry regularly even if no release is
    // reported.
    const auto slice = std::min(std::chrono::ceil<std::chrono::milliseconds>(_busyTimeout - waited),
                                SqliteTuning::LockRetryInterval);
    if (_lockWaiters)
        _releasesSeen = _lockWaiters->WaitForRelease(_releasesSeen, slice);
    else
        std::this_thread::sleep_for(slice);
    // The time limit is checked at the next call, so one last attempt follows the final slice.
    return 1;
}

void SQLiteConnection::StopWaiting() noexcept
{
    // Callers run this after a step or a prepare whether or not there was a wait, so the flag
    // decides. It is set only where _lockWaiters exists, which makes the call below valid without
    // a null check.
    if (_waitingForLock) {
        _waitingForLock = false;
        _lockWaiters->Leave();
    }
}

void SQLiteConnection::AfterStep(int result) noexcept
{
    // Comes before AnyWaiting, so this connection does not count itself among those waiting. The
    // caller has already checked that _lockWaiters is not null.
    StopWaiting();
    // A statement that ends outside a transaction holds no lock any more, nor does the commit or
    // rollback that ended one.
    if (result != SQLITE_ROW && _lockWaiters->AnyWaiting() && sqlite3_get_autocommit(_db) != 0)
        _lockWaiters->Released();
}

void SQLiteConnection::YieldToWaitingWriters()
{
    // Without this, a connection that starts one transaction right after another could retake the
    // lock before the others wake. It is skipped inside a transaction, because the others may be
    // waiting for the very lock held here and both sides would stall. The wait ends after the busy
    // timeout at the latest.
    if (_lockWaiters && _lockWaiters->AnyWaiting() && !IsInTransaction())
        _lockWaiters->WaitUntilNoneWaits(_busyTimeout);
}

void SQLiteConnection::ThrowError(int result) const
{
    // The handle's extended code is trusted only if it belongs to the failure at hand, that is, if
    // the low bytes agree. For result 19 and extended code 2067, 2067 & 0xff is 19, so 2067 is
    // passed on; if the handle reported 5 instead, 19 would be used for both.
    const int extended = _db ? sqlite3_extended_errcode(_db) : result;
    throw SQLiteException(result, (extended & 0xff) == (result & 0xff) ? extended : result,
                          ErrorMessage(_db, result));
}

// Statements ---------------------------------------------------------------------------------

QString SQLiteConnection::AnswerBusyTimeoutPragma(const QString& sql)
{
    static const QRegularExpression pragma(
        QStringLiteral(R"(^\s*pragma\s+(?:main\s*\.\s*)?busy_timeout\s*(?:=\s*([+-]?\d+)|\(\s*([+-]?\d+)\s*\))?\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    // Most statements are told apart by their first word, without the expression.
    if (!QStringView(sql).trimmed().startsWith(QLatin1String("pragma"), Qt::CaseInsensitive)
        || !sql.contains(QLatin1String("busy_timeout"), Qt::CaseInsensitive))
        return sql;
    const QRegularExpressionMatch match = pragma.match(sql);
    if (!match.hasMatch())
        return sql;
    // The form with "=" fills the first group and the one with parentheses the second. A plain
    // read fills neither, so the timeout is left alone.
    const QString value = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
    if (!value.isEmpty()) {
        bool number = false;
        const qlonglong milliseconds = value.toLongLong(&number);
        // Digits that do not fit 64 bits count as 0, which turns waiting off.
        SetBusyTimeout(std::chrono::milliseconds(number ? milliseconds : 0));
    }
    return QStringLiteral("select %1").arg(_busyTimeout.count());
}

detail::Statement SQLiteConnection::Prepare(const QString& given)
{
    EnsureOpen();
    const QString sql = AnswerBusyTimeoutPragma(given);
    // A hit skips both compiling and the check for a second statement; the text passed that check
    // when it was first prepared.
    if (sqlite3_stmt* cached = _statements->Take(sql))
        return detail::Statement(cached, _statements.get(), sql);

    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long, as the cache
    // does. On return, tail points into text, which must therefore outlive the checks below; the
    // zero that ends a QByteArray also ends their scan.
    const int result = sqlite3_prepare_v3(_db, text.constData(), static_cast<int>(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    // Reading the schema can wait for a lock, too.
    StopWaiting();
    if (result != SQLITE_OK)
        ThrowError(result);
    // SQLite reports success with a null statement for a text that is blank or only a comment.
    if (!statement)
        throw ArgumentException(QStringLiteral("The statement text holds no statement: %1").arg(sql),
                                QStringLiteral("query"));
    if (HasMoreThanSeparators(tail)) {
        // A second statement would be dropped silently: refuse, unless the rest is comments.
        sqlite3_stmt* next = nullptr;
        const char* nextTail = nullptr;
        const int nextResult = sqlite3_prepare_v2(_db, tail, -1, &next, &nextTail);
        // "select 1; select 2" compiles to a further statement and is refused, while "select 1; --
        // note" compiles to nothing and passes. A rest that does not compile is refused as well.
        const bool another = nextResult != SQLITE_OK || next != nullptr;
        sqlite3_finalize(next);
        if (another) {
            // No Statement object owns the handle yet, so it has to be finalized by hand before
            // the throw.
            sqlite3_finalize(statement);
            throw ArgumentException(
                QStringLiteral("The statement text holds more than one statement; run them one at a "
                               "time: %1")
                    .arg(sql),
                QStringLiteral("query"));
        }
    }
    return detail::Statement(statement, _statements.get(), sql);
}

void SQLiteConnection::Bind(const detail::Statement& statement, const std::vector<SqlValue>& args)
{
    sqlite3_stmt* stmt = statement.Get();
    // This is the highest parameter index, not the number of places: a text whose one parameter is
    // "?3" takes 3 arguments. Only a surplus is refused; fewer arguments pass.
    const int parameterCount = sqlite3_bind_parameter_count(stmt);
    if (static_cast<std::size_t>(parameterCount) < args.size())
        throw ArgumentException(QStringLiteral("The statement takes %1 arguments, %2 were given: %3")
                                    .arg(parameterCount)
                                    .arg(args.size())
                                    .arg(statement.Sql()),
                                QStringLiteral("args"));
    QStringEncoder encoder(QStringEncoder::Utf8);
    // One buffer serves all texts of the call, on the stack up to 512 bytes and on the heap beyond
    // that.
    QVarLengthArray<char, 512> utf8;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // SQLite numbers parameters from 1, so args[0] goes to parameter 1.
        const int index = static_cast<int>(i) + 1;
        const SqlValue& value = args[i];
        int result = SQLITE_OK;
        switch (value.GetKind()) {
        case SqlValue::Kind::Null:
            result = sqlite3_bind_null(stmt, index);
            break;
        case SqlValue::Kind::Integer:
            result = sqlite3_bind_int64(stmt, index, value.AsInteger());
            break;
        case SqlValue::Kind::Real:
            result = sqlite3_bind_double(stmt, index, value.AsReal());
            break;
        case SqlValue::Kind::Text: {
            // Bound as UTF-8, the database's own encoding: SQLite then stores the bytes as they
            // are. Handed UTF-16, it would look for a byte-order mark and drop a leading U+FEFF
            // (or read U+FFFE as a byte swap), and convert on its own, more slowly.
            const QString& text = value.AsText();
            if (text.isEmpty()) {
                // A non-null pointer with length 0 stores an empty text; a null pointer would
                // store NULL.
                result = sqlite3_bind_text(stmt, index, "", 0, SQLITE_STATIC);
            } else {
                // The required space is an upper bound, so the real length comes from the end
                // pointer. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because
                // the next text overwrites the buffer.
                utf8.resize(encoder.requiredSpace(text.size()));
                char* const end = encoder.appendToBuffer(utf8.data(), text);
                result = sqlite3_bind_text64(stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(end - utf8.data()),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            break;
        }
        case SqlValue::Kind::Blob: {
            // An empty blob is bound as a zero-length one so that it does not turn into NULL.
            // Other blobs are not copied, unlike texts: their bytes must stay alive and unchanged
            // while the statement is stepped.
            const QByteArray& bytes = value.AsBlob();
            if (bytes.isEmpty())
                result = sqlite3_bind_zeroblob(stmt, index, 0);
            else
                result = sqlite3_bind_blob64(stmt, index, bytes.constData(),
                                             static_cast<sqlite3_uint64>(bytes.size()), SQLITE_STATIC);
            break;
        }
        case SqlValue::Kind::DateTime:
            // The same setting chooses the column's declared type in CreateTable, so the two have
            // to agree for one database. The text form is a local value, hence the copy by SQLite;
            // time spans below work alike.
            if (StoreDateTimeAsTicks()) {
                result = sqlite3_bind_int64(stmt, index, value.AsDateTime().Ticks());
            } else {
                const QByteArray text = value.AsDateTime().ToString(DateTimeStringFormat()).toUtf8();
                result = sqlite3_bind_text(stmt, index, text.constData(), static_cast<int>(text.size()),
                                           SQLITE_TRANSIENT);
            }
            break;
        case SqlValue::Kind::TimeSpan:
            if (StoreTimeSpanAsTicks()) {
                result = sqlite3_bind_int64(stmt, index, value.AsTimeSpan().Ticks());
            } else {
                const QByteArray text = SqlValue::TimeSpanToText(value.AsTimeSpan()).toUtf8();
                result = sqlite3_bind_text(stmt, index, text.constData(), static_cast<int>(text.size()),
                                           SQLITE_TRANSIENT);
            }
            break;
        }
        if (result != SQLITE_OK)
            ThrowError(result);
    }
}

bool SQLiteConnection::Step(const detail::Statement& statement)
{
    // Taken before SQLite tries for the lock, so a release between a failed attempt and the wait
    // that follows is not missed.
    if (_lockWaiters)
        _releasesSeen = _lockWaiters->Releases();
    const int result = sqlite3_step(statement.Get());
    // Runs before a failure is thrown, so a failed step also ends the waiting. It makes no SQLite
    // call that would overwrite the error ThrowError reads afterwards.
    if (_lockWaiters)
        AfterStep(result);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    ThrowError(result);
}

int SQLiteConnection::ExecutePrepared(const detail::Statement& statement)
{
    // The difference of the connection's total counts this statement's changes only; the
    // last-statement count would be stale after a statement that changes no rows.
    const sqlite3_int64 before = sqlite3_total_changes64(_db);
    // Rows are dropped, but the loop must reach the end for the statement to complete. The total
    // includes rows changed by triggers and foreign key actions: a delete that cascades to three
    // child rows returns 4.
    while (Step(statement)) {
    }
    return static_cast<int>(sqlite3_total_changes64(_db) - before);
}

SqlValue SQLiteConnection::ReadColumn(const detail::Statement& statement, int index)
{
    sqlite3_stmt* stmt = statement.Get();
    // The stored type is asked for before any value is read, because SQLite's column functions may
    // convert the value and leave the type undefined.
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return SqlValue::Integer(sqlite3_column_int64(stmt, index));
    case SQLITE_FLOAT:
        return SqlValue::Real(sqlite3_column_double(stmt, index));
    case SQLITE_TEXT: {
        // The text is fetched before its length, since fetching may convert it to UTF-8 and change
        // the byte count. The pointer holds only until the next step, so the characters are
        // decoded into a string of their own.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        const int bytes = sqlite3_column_bytes(stmt, index);
        // An empty text comes back as a non-null string, which keeps it apart from a NULL column.
        if (bytes == 0)
            return SqlValue::Text(QStringLiteral(""));
        // A leading U+FEFF is a character of the stored text, not a mark to skip.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return SqlValue::Text(decoder.decode(QByteArrayView(text, bytes)));
    }
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(stmt, index);
        const int bytes = sqlite3_column_bytes(stmt, index);
        // SQLite returns a null pointer for a zero-length blob; the result is still an empty blob
        // and not NULL.
        if (bytes == 0 || !data)
            return SqlValue::Blob(QByteArray("", 0));
        return SqlValue::Blob(QByteArray(static_cast<const char*>(data), bytes));
    }
    default:
        return SqlValue();
    }
}

SQLiteCommand SQLiteConnection::CreateCommand(QString commandText, std::vector<SqlValue> args)
{
    return SQLiteCommand(*this, std::move(commandText), std::move(args));
}

int SQLiteConnection::Execute(const QString& query, const std::vector<SqlValue>& args)
{
    const detail::Statement statement = Prepare(query);
    Bind(statement, args);
    return ExecutePrepared(statement);
}

std::optional<SqlValue> SQLiteConnection::ExecuteScalarValue(const QString& query,
                                                             const std::vector<SqlValue>& args)
{
    const detail::Statement statement = Prepare(query);
    Bind(statement, args);
    // No value means there was no row. A row whose first column is NULL gives a value that is
    // itself null, so callers can tell the two apart.
    if (!Step(statement))
        return std::nullopt;
    // Read before stepping on, because a further step invalidates the row's columns.
    SqlValue value = ReadColumn(statement, 0);
    // A statement that writes (an insert with "returning", a pragma that sets) runs to its end.
    if (!sqlite3_stmt_readonly(statement.Get())) {
        while (Step(statement)) {
        }
    }
    return value;
}

std::vector<std::shared_ptr<void>> SQLiteConnection::Query(const TableMapping& map, const QString& query,
                                                           const std::vector<SqlValue>& args)
{
    const detail::Statement statement = Prepare(query);
    Bind(statement, args);
    return detail::DeferredRows::ReadAll(*this, map, statement);
}

// Tables ---------------------------------------------------------------------------------------

std::vector<ColumnInfo> SQLiteConnection::GetTableInfo(const QString& tableName)
{
    const detail::Statement statement =
        Prepare(QStringLiteral("pragma table_info(") + SqlIdentifier::Quote(tableName) + QLatin1Char(')'));
    std::vector<ColumnInfo> columns;
    // Columns of table_info: cid, name, type, notnull, dflt_value, pk.
    while (Step(statement)) {
        ColumnInfo column;
        column.Name = ReadColumn(statement, 1).ToText();
        column.Type = ReadColumn(statement, 2).ToText();
        column.NotNull = ReadColumn(statement, 3).ToInt64() != 0;
        // 0 means the column is not in the primary key; key columns count from 1.
        column.PrimaryKeyPosition = static_cast<int>(ReadColumn(statement, 5).ToInt64());
        columns.push_back(std::move(column));
    }
    return columns;
}

QString SQLiteConnection::ColumnDeclaration(const TableMapping::Column& column, bool storeDateTimeAsTicks,
                                            bool storeTimeSpanAsTicks)
{
    // An auto-increment key must be declared exactly "integer": only that makes it the rowid.
    const bool autoIncrementKey = column.IsPK() && column.IsAutoInc();
    // The order of the parts matters, because SQLite accepts "autoincrement" only after "primary
    // key". An auto-increment key becomes its quoted name followed by "integer primary key
    // autoincrement".
    QString declaration = SqlIdentifier::Quote(column.Name()) + QLatin1Char(' ')
        + (autoIncrementKey ? QStringLiteral("integer")
                            : column.DeclaredType(storeDateTimeAsTicks, storeTimeSpanAsTicks));
    if (column.IsPK())
        declaration += QStringLiteral(" primary key");
    if (column.IsAutoInc())
        declaration += QStringLiteral(" autoincrement");
    if (column.IsNotNull())
        declaration += QStringLiteral(" not null");
    return declaration;
}

// Brings the table towards the mapping: creates it if it has no columns yet, otherwise adds those
// that are absent, then creates the indexes in either case. Existing columns are neither dropped
// nor retyped. No transaction is opened here, so after a failure the earlier steps stay unless the
// caller has one open.
CreateTableResult SQLiteConnection::CreateTable(const TableMapping& map)
{
    if (map.Columns().empty())
        throw System::Exception(
            QStringLiteral("Cannot create a table without columns (does '%1' have public properties?)")
                .arg(map.MappedTypeFullName()));

    const QString table = SqlIdentifier::Quote(map.TableName());
    const std::vector<ColumnInfo> existing = GetTableInfo(map.TableName());
    // Also the answer for an existing table that needed no new column.
    CreateTableResult result = CreateTableResult::Migrated;
    if (existing.empty()) {
        const bool fts3 = map.GetCreateFlags().testFlag(CreateFlag::FullTextSearch3);
        const bool fts4 = map.GetCreateFlags().testFlag(CreateFlag::FullTextSearch4);
        QStringList declarations;
        for (const TableMapping::Column& column : map.Columns())
            declarations << ColumnDeclaration(column, StoreDateTimeAsTicks(), StoreTimeSpanAsTicks());
        // "if not exists" covers another connection creating the table after the check above. If
        // both full-text flags are set, fts3 wins.
        const QString sql = QStringLiteral("create ") + (fts3 || fts4 ? QStringLiteral("virtual ") : QString())
            + QStringLiteral("table if not exists ") + table + QLatin1Char(' ')
            + (fts3 ? QStringLiteral("using fts3 ") : fts4 ? QStringLiteral("using fts4 ") : QString())
            + QStringLiteral("(\n") + declarations.join(QStringLiteral(",\n")) + QLatin1Char(')');
        Execute(sql);
        result = CreateTableResult::Created;
    } else {
        for (const TableMapping::Column& column : map.Columns()) {
            // SQLite ignores case in column names, so "name" in the table satisfies "Name" in the
            // mapping; adding it again would fail as a duplicate.
            const bool present = std::any_of(existing.begin(), existing.end(), [&](const ColumnInfo& info) {
                return info.Name.compare(column.Name(), Qt::CaseInsensitive) == 0;
            });
            // No default is declared, so rows already in the table read NULL in an added column.
            if (!present)
                Execute(QStringLiteral("alter table ") + table + QStringLiteral(" add column ")
                        + ColumnDeclaration(column, StoreDateTimeAsTicks(), StoreTimeSpanAsTicks()));
        }
    }

    struct Index
    {
        QString Name;
        bool Unique;
        std::vector<std::pair<int, QString>> Columns;
    };
    std::vector<Index> indexes; // in the order their names are first seen
    for (const TableMapping::Column& column : map.Columns()) {
        for (const IndexedAttribute& attribute : column.Indices()) {
            // An index without a name gets one from table and column, such as Items_Code for
            // column Code of Items. Columns that give the same name end up together in one index.
            const QString name = attribute.Name.isEmpty() ? map.TableName() + QLatin1Char('_') + column.Name()
                                                          : attribute.Name;
            auto found = std::find_if(indexes.begin(), indexes.end(),
                                      [&](const Index& index) { return index.Name == name; });
            if (found == indexes.end()) {
                indexes.push_back(Index{name, attribute.Unique, {}});
                found = std::prev(indexes.end());
            } else if (found->Unique != attribute.Unique) {
                // Thrown before any index is created, as all of them are gathered first, but the
                // table itself has been created or altered by then.
                throw System::Exception(QStringLiteral(
                    "All the columns in an index must have the same value for their Unique property"));
            }
            found->Columns.emplace_back(attribute.Order, column.Name());
        }
    }
    for (Index& index : indexes) {
        // Equal orders keep the mapping's sequence: A with order 2, then B and C with order 1,
        // gives B, C, A.
        std::stable_sort(index.Columns.begin(), index.Columns.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<QString> names;
        for (const auto& column : index.Columns)
            names.push_back(column.second);
        CreateIndex(index.Name, map.TableName(), names, index.Unique);
    }
    return result;
}

int SQLiteConnection::CreateIndex(const QString& indexName, const QString& tableName,
                                  const std::vector<QString>& columnNames, bool unique)
{
    QStringList columns;
    for (const QString& name : columnNames)
        columns << SqlIdentifier::Quote(name);
    // "if not exists" goes by name alone: an index of that name stays as it is even if its columns
    // or uniqueness differ.
    return Execute(QStringLiteral("create ") + (unique ? QStringLiteral("unique ") : QString())
                   + QStringLiteral("index if not exists ") + SqlIdentifier::Quote(indexName)
                   + QStringLiteral(" on ") + SqlIdentifier::Quote(tableName) + QLatin1Char('(')
                   + columns.join(QLatin1Char(',')) + QLatin1Char(')'));
}

int SQLiteConnection::DropTable(const TableMapping& map)
{
    return Execute(QStringLiteral("drop table if exists ") + SqlIdentifier::Quote(map.TableName()));
}

// Records --------------------------------------------------------------------------------------

int SQLiteConnection::InsertWith(void* record, const TableMapping& map, bool replace)
{
    // A null record writes nothing and counts as 0 rows; Update does the same, while Delete
    // throws.
    if (!record)
        return 0;
    // Arguments are positional, so the column list and the SQL text below must be picked by the
    // same flag.
    const auto& columns = replace ? map.InsertOrReplaceColumns() : map.InsertColumns();
    std::vector<SqlValue> args;
    args.reserve(columns.size());
    for (const TableMapping::Column* column : columns)
        args.push_back(column->GetValue(record));
    const int rows = Execute(replace ? map.InsertOrReplaceSql() : map.InsertSql(), args);
    // SQLite keeps the row id of the last successful insert, so without a new row it would be that
    // of an earlier one. It is read at once, before another insert can change it, and written into
    // the caller's record.
    if (rows > 0 && map.HasAutoIncPK())
        map.PK()->SetValue(record, SqlValue::Integer(sqlite3_last_insert_rowid(_db)));
    return rows;
}

int SQLiteConnection::Insert(void* record, const TableMapping& map)
{
    return InsertWith(record, map, false);
}

int SQLiteConnection::InsertOrReplace(void* record, const TableMapping& map)
{
    return InsertWith(record, map, true);
}

int SQLiteConnection::Update(const void* record, const TableMapping& map)
{
    if (!record)
        return 0;
    if (!map.PK())
        throw NotSupportedException(
            QStringLiteral("Cannot update %1: it has no PK").arg(map.TableName()));
    if (map.UpdateSql().isEmpty())
        return 0; // nothing but the key: there is nothing to set
    std::vector<SqlValue> args;
    args.reserve(map.UpdateColumns().size() + 1);
    for (const TableMapping::Column* column : map.UpdateColumns())
        args.push_back(column->GetValue(record));
    // The key comes last because its placeholder stands in the where clause, after those of the
    // set list: three updated columns make four arguments. A key that matches no row gives 0.
    args.push_back(map.PK()->GetValue(record));
    return Execute(map.UpdateSql(), args);
}

int SQLiteConnection::Delete(const void* record, const TableMapping& map)
{
    if (!record)
        throw System::ArgumentNullException(QStringLiteral("objectToDelete"));
    if (!map.PK())
        throw NotSupportedException(
            QStringLiteral("Cannot delete %1: it has no PK").arg(map.TableName()));
    return Execute(map.DeleteSql(), {map.PK()->GetValue(record)});
}

int SQLiteConnection::DeleteByKey(const SqlValue& primaryKey, const TableMapping& map)
{
    if (!map.PK())
        throw NotSupportedException(
            QStringLiteral("Cannot delete %1: it has no PK").arg(map.TableName()));
    return Execute(map.DeleteSql(), {primaryKey});
}

int SQLiteConnection::ForAll(bool runInTransaction, std::size_t count,
                             const std::function<int(std::size_t)>& write)
{
    // A failing write leaves through the exception and the count is lost. Inside a transaction the
    // earlier writes are then undone; otherwise they stay. With a count of 0 the savepoint is
    // still opened and released.
    int total = 0;
    const auto writeAll = [&]() {
        for (std::size_t i = 0; i < count; ++i)
            total += write(i);
    };
    if (runInTransaction)
        RunInTransaction(writeAll);
    else
        writeAll();
    return total;
}

std::shared_ptr<void> SQLiteConnection::Find(const SqlValue& primaryKey, const TableMapping& map)
{
    if (!map.PK())
        throw NotSupportedException(
            QStringLiteral("Cannot find %1: it has no PK").arg(map.TableName()));
    const detail::Statement statement = Prepare(map.SelectByPKSql());
    Bind(statement, {primaryKey});
    std::vector<std::shared_ptr<void>> rows = detail::DeferredRows::ReadAll(*this, map, statement);
    return rows.empty() ? nullptr : rows.front();
}

std::shared_ptr<void> SQLiteConnection::Find(const SqlCondition& condition, const TableMapping& map)
{
    // The condition must be a bare expression whose placeholders follow the order of its
    // arguments, since "limit 1" is added straight after it. Without an ordering, SQLite decides
    // which of several matches comes first.
    const QString sql = QStringLiteral("select * from ") + SqlIdentifier::Quote(map.TableName())
        + QStringLiteral(" where ") + condition.Text + QStringLiteral(" limit 1");
    std::vector<std::shared_ptr<void>> rows = Query(map, sql, condition.Args);
    return rows.empty() ? nullptr : rows.front();
}

std::shared_ptr<void> SQLiteConnection::Get(const SqlValue& primaryKey, const TableMapping& map)
{
    std::shared_ptr<void> record = Find(primaryKey, map);
    // Turns the null that Find returns for no match into an exception, so a caller of Get need not
    // check for null.
    if (!record)
        throw InvalidOperationException(NoSuchRecordMessage);
    return record;
}

std::shared_ptr<void> SQLiteConnection::Get(const SqlCondition& condition, const TableMapping& map)
{
    std::shared_ptr<void> record = Find(condition, map);
    if (!record)
        throw InvalidOperationException(NoSuchRecordMessage);
    return record;
}

// Transactions ---------------------------------------------------------------------------------

bool SQLiteConnection::IsInTransaction() const noexcept
{
    // Asks SQLite instead of keeping a flag, so a rollback that SQLite does by itself, or an
    // outermost savepoint, is seen too. A closed connection answers false.
    return _db && sqlite3_get_autocommit(_db) == 0;
}

void SQLiteConnection::BeginTransaction()
{
    EnsureOpen();
    if (IsInTransaction())
        throw InvalidOperationException(
            QStringLiteral("Cannot begin a transaction while already in a transaction."));
    // Has to happen before the statement below, which takes the write lock the others are waiting
    // for.
    YieldToWaitingWriters();
    // "immediate" takes the write lock now, so any waiting happens here. A plain "begin" would
    // leave it to the first write, where moving up from a read can fail at once without calling
    // the busy handler.
    Execute(QStringLiteral("begin immediate"));
}

void SQLiteConnection::Commit()
{
    // Throws when no transaction is open. A commit refused as busy leaves the transaction open, so
    // it can be tried again or rolled back.
    Execute(QStringLiteral("commit"));
}

void SQLiteConnection::Rollback()
{
    EnsureOpen();
    // Does nothing outside a transaction, so it can be called after a failure for which SQLite has
    // already rolled back.
    if (IsInTransaction())
        Execute(QStringLiteral("rollback"));
}

QString SQLiteConnection::SaveTransactionPoint()
{
    // The counter gives nested savepoints distinct names, S1, then S2, so each can be released or
    // rolled back by itself.
    const QString name = QStringLiteral("S%1").arg(++_savepointCounter);
    YieldToWaitingWriters();
    // Outside a transaction this opens one, without taking a lock until a statement needs it.
    Execute(QStringLiteral("savepoint ") + SqlIdentifier::Quote(name));
    return name;
}

void SQLiteConnection::Release(const QString& savepoint)
{
    // Releasing the outermost savepoint commits if that savepoint opened the transaction, and can
    // fail as a commit can. An inner one merely merges its changes into the enclosing level.
    Execute(QStringLiteral("release ") + SqlIdentifier::Quote(savepoint));
}

void SQLiteConnection::RollbackTo(const QString& savepoint)
{
    Execute(QStringLiteral("rollback to ") + SqlIdentifier::Quote(savepoint));
}

void SQLiteConnection::RunInTransaction(const std::function<void()>& action)
{
    // Calls may nest: if the outer one holds S1 and the inner one S2, a failure inside undoes only
    // the work since S2, and the outer action can catch it and go on.
    const QString savepoint = SaveTransactionPoint();
    try {
        action();
    } catch (...) {
        // SQLite may already have rolled the whole transaction back (a full disk, for
        // instance); then the savepoint is gone and the original failure is what matters.
        try {
            if (IsInTransaction()) {
                // Rolling back undoes the changes but leaves the savepoint in place; without the
                // release, a transaction it opened would stay open.
                RollbackTo(savepoint);
                Release(savepoint);
            }
        } catch (...) {
        }
        // Rethrows the action's own failure: the inner handler has finished by now, so an error
        // during the cleanup cannot take its place.
        throw;
    }
    Release(savepoint);
}

std::int64_t SQLiteConnection::LastInsertRowId() const
{
    EnsureOpen();
    // Gives 0 if this connection has not inserted a row yet; otherwise the value stands until the
    // next insert.
    return sqlite3_last_insert_rowid(_db);
}

} // namespace Lumivast::Common::Sqlite::Database
