/*
 * Takes the timestamp during construction, so it marks the entry's creation, not its writing.
 */
#include "Lumivast.Common/Debugging/Log/LogEntry.h"

namespace Lumivast::Common::Debugging::Log {

LogEntry::LogEntry(QString message, Debugging::Severity severity)
    : Message(std::move(message))
    , Severity(severity)
    , Timestamp(System::DateTime::Now())
{
}

} // namespace Lumivast::Common::Debugging::Log
