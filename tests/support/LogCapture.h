#pragma once

#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"

#include <memory>
#include <vector>

namespace Lumivast::Testing {

//! Routes the Logger to memory for its lifetime and puts the previous target back afterwards.
class LogCapture
{
public:
    LogCapture()
        : _previous(Common::Debugging::Logger::Target())
        , _memory(std::make_shared<Common::Debugging::Log::InMemoryLogTarget>())
    {
        Common::Debugging::Logger::SetTarget(_memory);
    }
    ~LogCapture() { Common::Debugging::Logger::SetTarget(_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<Common::Debugging::Log::LogEntry> Entries() const { return _memory->Entries(); }

private:
    std::shared_ptr<Common::Debugging::Log::ILogTarget> _previous;
    std::shared_ptr<Common::Debugging::Log::InMemoryLogTarget> _memory;
};

} // namespace Lumivast::Testing
