#pragma once

namespace Lumivast::Common::Debugging::Log {

class LogEntry;

//! Receives the entries that pass the logger's threshold. `Logger` calls it from any thread,
//! concurrently, so implementations must be safe for that.
class ILogTarget
{
public:
    virtual ~ILogTarget() = default;

    virtual void Log(const LogEntry& entry) = 0;

protected:
    ILogTarget() = default;
    ILogTarget(const ILogTarget&) = default;
    ILogTarget& operator=(const ILogTarget&) = default;
};

} // namespace Lumivast::Common::Debugging::Log
