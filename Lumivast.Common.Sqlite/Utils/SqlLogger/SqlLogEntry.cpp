/*
 * Turns a logger's entry into a table row by copying its members; the key keeps its default of 0
 * from the class.
 */
#include "Lumivast.Common.Sqlite/Utils/SqlLogger/SqlLogEntry.h"

namespace Lumivast::Common::Sqlite::Utils::SqlLogger {

SqlLogEntry::SqlLogEntry(const Debugging::Log::LogEntry& logEntry)
    : Message(logEntry.Message)
    , Severity(logEntry.Severity)
    , Timestamp(logEntry.Timestamp)
    , Caller(logEntry.Caller)
    , LineNumber(logEntry.LineNumber)
    , Path(logEntry.Path)
{
}

} // namespace Lumivast::Common::Sqlite::Utils::SqlLogger
