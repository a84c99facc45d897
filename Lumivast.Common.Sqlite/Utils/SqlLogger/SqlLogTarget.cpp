/*
 * Writes log entries to a database table without holding up the code that logs them. Log starts
 * LogAsync detached, which filters the entry and passes it to DoLog, and that asks for a
 * connection each time. With none, the entry goes into the shared buffer and LimitQueueSize trims
 * it; otherwise the buffer is emptied first. Calls can overlap, so _bufferLock guards each access
 * to the buffer, and it is released before a co_await or a call to the logger.
 */
#include "Lumivast.Common.Sqlite/Utils/SqlLogger/SqlLogTarget.h"

#include "Lumivast.Common.Sqlite/Utils/SqlLogger/SqlLogEntry.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"

#include <optional>

namespace Lumivast::Common::Sqlite::Utils::SqlLogger {

using Debugging::Logger;
using Debugging::Log::LogEntry;

namespace {

// This file's name: the entries this target logs about itself carry it as their path.
const QString OwnSourceFile = QStringLiteral("SqlLogTarget.cpp");

// Keeps `target` alive while `work` runs.
QCoro::Task<void> KeepAlive(std::shared_ptr<SqlLogTarget> target, QCoro::Task<void> work)
{
    (void)target;
    // The shared pointer sits in this coroutine's frame, so it outlives the lambda that started
    // the work.
    co_await std::move(work);
}

} // namespace

SqlLogTarget::SqlLogTarget(ConnectionFunction connectionFunction, LogEntryCreationFunction logEntryCreationFunction,
                           Debugging::Severity minSeverity, std::uint32_t maxBufferSize)
    : _connectionFunction(SimpleContracts::NotNull(std::move(connectionFunction)))
    , _logEntryCreationFunction(std::move(logEntryCreationFunction))
    , _minSeverity(minSeverity)
    , _maxBufferSize(maxBufferSize)
{
    if (!_logEntryCreationFunction)
        _logEntryCreationFunction = [](const LogEntry& entry) {
            return SqlLogRow::Of(std::make_shared<SqlLogEntry>(entry));
        };
}

void SqlLogTarget::Log(const LogEntry& entry)
{
    // Null if no shared_ptr owns the target, where shared_from_this would throw; only an owned
    // target is kept alive here.
    auto self = weak_from_this().lock();
    Extensions::TaskExtensions::FireAndForget([self = std::move(self), this, entry]() {
        return KeepAlive(self, LogAsync(entry));
    });
}

QCoro::Task<void> SqlLogTarget::LogAsync(LogEntry entry)
{
    // Own messages must stop here: a failed write logs an error, and storing that could fail
    // again, without end. An entry exactly at the minimum severity passes.
    if (IsLogMethod(entry) || entry.Severity < _minSeverity)
        co_return;
    std::exception_ptr failure;
    try {
        auto write = DoLog(std::move(entry));
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        Logger::Error(QStringLiteral("Could not save log entry in Database! ") + System::ExceptionFullText(failure));
}

bool SqlLogTarget::IsLogMethod(const LogEntry& entry)
{
    if (!entry.Path.endsWith(OwnSourceFile))
        return false;
    return entry.Caller == QLatin1String("LogAsync") || entry.Caller == QLatin1String("LimitQueueSize");
}

QCoro::Task<void> SqlLogTarget::DoLog(LogEntry entry)
{
    auto connecting = _connectionFunction();
    const std::shared_ptr<Database::SQLiteAsyncConnection> connection = co_await std::move(connecting);
    if (!connection) {
        {
            std::lock_guard guard(_bufferLock);
            _buffer.push_back(std::move(entry));
        }
        LimitQueueSize();
        co_return;
    }
    // The lock is taken anew for each entry, as a coroutine may resume on another thread and a
    // mutex must be unlocked where it was locked. Entries that other calls buffer during an insert
    // are picked up too.
    for (;;) {
        std::optional<LogEntry> buffered;
        {
            std::lock_guard guard(_bufferLock);
            if (_buffer.empty())
                break;
            buffered = std::move(_buffer.front());
            _buffer.pop_front();
        }
        const SqlLogRow row = _logEntryCreationFunction(*buffered);
        auto insert = connection->InsertAsync(row.Record, row.Mapping);
        co_await std::move(insert);
    }
    const SqlLogRow row = _logEntryCreationFunction(entry);
    auto insert = connection->InsertAsync(row.Record, row.Mapping);
    co_await std::move(insert);
}

void SqlLogTarget::LimitQueueSize()
{
    bool overflowed = false;
    {
        std::lock_guard guard(_bufferLock);
        // With a maximum of 100, the 101st entry triggers the warning and the oldest is dropped;
        // with 0, nothing stays buffered.
        overflowed = _buffer.size() > _maxBufferSize;
    }
    // Logged outside the lock: the logger may hand the warning straight back to this target.
    if (overflowed)
        Logger::Warning(QStringLiteral("Keine Connection zum Loggen vorhanden und Nachrichtenpuffer übergelaufen! "
                                       "Datenbankkonnektivität überprüfen oder die Puffergröße erhöhen."));
    // The size is read again because other calls may have changed the buffer while it was
    // unlocked.
    std::lock_guard guard(_bufferLock);
    while (_buffer.size() > _maxBufferSize)
        _buffer.pop_front();
}

} // namespace Lumivast::Common::Sqlite::Utils::SqlLogger
