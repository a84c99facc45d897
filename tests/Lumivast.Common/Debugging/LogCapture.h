#pragma once

#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"

#include <memory>

namespace Lumivast::Common::Debugging::Testing {

//! Installs an in-memory target and the lowest threshold for the life of a test, then puts the
//! logger's target and threshold back.
class LogCapture
{
public:
    LogCapture()
        : _previousTarget(Logger::Target())
        , _previousVerbosity(Logger::Verbosity.load())
        , _target(std::make_shared<Log::InMemoryLogTarget>(100000))
    {
        Logger::SetTarget(_target);
        Logger::Verbosity = Severity::Trace;
    }
    ~LogCapture()
    {
        Logger::SetTarget(_previousTarget);
        Logger::Verbosity = _previousVerbosity;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<Log::LogEntry> Entries() const { return _target->Entries(); }
    [[nodiscard]] const std::shared_ptr<Log::InMemoryLogTarget>& Target() const { return _target; }

private:
    std::shared_ptr<Log::ILogTarget> _previousTarget;
    Severity _previousVerbosity;
    std::shared_ptr<Log::InMemoryLogTarget> _target;
};

} // namespace Lumivast::Common::Debugging::Testing
