#pragma once

#include <QString>

namespace Lumivast::Common::Debugging::Log {

class LogEntry;

//! Turns an entry into its one-line text. Used by many threads at once.
class ILogEntryFormatter
{
public:
    virtual ~ILogEntryFormatter() = default;

    [[nodiscard]] virtual QString Format(const LogEntry& entry) const = 0;

protected:
    ILogEntryFormatter() = default;
    ILogEntryFormatter(const ILogEntryFormatter&) = default;
    ILogEntryFormatter& operator=(const ILogEntryFormatter&) = default;
};

} // namespace Lumivast::Common::Debugging::Log
