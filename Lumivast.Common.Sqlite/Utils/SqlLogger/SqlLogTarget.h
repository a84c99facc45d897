#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnection.h"
#include "Lumivast.Common.Sqlite/Utils/SqlLogger/SqlLogRow.h"
#include "Lumivast.Common/Debugging/Log/ILogTarget.h"
#include "Lumivast.Common/Debugging/Log/LogEntry.h"
#include "Lumivast.Common/Debugging/Severity.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace Lumivast::Common::Sqlite::Utils::SqlLogger {

//! A log target that stores entries as rows of a database table, by default as SqlLogEntry.
//! It asks a function for its connection on every entry, so it can be installed before the
//! database is open: entries logged while there is none wait in a bounded buffer and are
//! written, oldest first, before the next entry that finds a connection. The table must exist;
//! the target does not create it.
//!
//! `Log` may be called from any thread; each call runs its own `LogAsync` without being awaited.
//! The target never stores its own messages, so it may be the logger's target itself. Hold it by
//! std::shared_ptr (as the logger does): its pending writes keep it alive until they end.
class SqlLogTarget : public Debugging::Log::ILogTarget, public std::enable_shared_from_this<SqlLogTarget>
{
public:
    static constexpr std::uint32_t DefaultMaxBufferSize = 100;

    //! The connection, or null while no database is available.
    using ConnectionFunction = std::function<QCoro::Task<std::shared_ptr<Database::SQLiteAsyncConnection>>()>;
    //! The row to insert for an entry.
    using LogEntryCreationFunction = std::function<SqlLogRow(const Debugging::Log::LogEntry&)>;

    //! `connectionFunction` must not be empty (ArgumentNullException from the contract); without
    //! `logEntryCreationFunction` every entry becomes an SqlLogEntry.
    explicit SqlLogTarget(ConnectionFunction connectionFunction,
                          LogEntryCreationFunction logEntryCreationFunction = {},
                          Debugging::Severity minSeverity = Debugging::Severity::Debug,
                          std::uint32_t maxBufferSize = DefaultMaxBufferSize);

    //! Starts `LogAsync` for the entry without waiting; a failure of it is logged with this place.
    void Log(const Debugging::Log::LogEntry& entry) override;

    //! Stores the entry unless it is one of this target's own messages or below the minimum
    //! severity; a failure to store it is logged at Error, never passed on.
    [[nodiscard]] QCoro::Task<void> LogAsync(Debugging::Log::LogEntry entry);
    //! Whether the entry is a message this target logged about itself.
    [[nodiscard]] static bool IsLogMethod(const Debugging::Log::LogEntry& entry);
    //! Writes the buffered entries and then the entry, or buffers it while there is no connection.
    [[nodiscard]] QCoro::Task<void> DoLog(Debugging::Log::LogEntry entry);
    //! Drops the oldest buffered entries beyond the maximum, with one warning.
    void LimitQueueSize();

private:
    std::deque<Debugging::Log::LogEntry> _buffer;
    mutable std::mutex _bufferLock;
    ConnectionFunction _connectionFunction;
    LogEntryCreationFunction _logEntryCreationFunction;
    Debugging::Severity _minSeverity;
    std::uint32_t _maxBufferSize;
};

} // namespace Lumivast::Common::Sqlite::Utils::SqlLogger
