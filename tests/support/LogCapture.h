#pragma once

#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace Lumivast::Testing {

//! Makes the log go to memory for the life of the object and puts the previous target back
//! afterwards, so a test can look at what was logged (and at what was not: secrets).
class LogCapture
{
public:
    explicit LogCapture(std::uint32_t maxEntries = 1000)
        : _previous(Common::Debugging::Logger::Target())
        , _target(std::make_shared<Common::Debugging::Log::InMemoryLogTarget>(maxEntries))
    {
        Common::Debugging::Logger::SetTarget(_target);
    }
    ~LogCapture() { Common::Debugging::Logger::SetTarget(_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<Common::Debugging::Log::LogEntry> Entries() const { return _target->Entries(); }
    //! Whether any entry's message contains the text.
    [[nodiscard]] bool Contains(const QString& text) const
    {
        const auto entries = Entries();
        return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.Message.contains(text); });
    }
    //! How many entries have exactly this message.
    [[nodiscard]] int Count(const QString& message) const
    {
        const auto entries = Entries();
        return int(std::count_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.Message == message; }));
    }

private:
    std::shared_ptr<Common::Debugging::Log::ILogTarget> _previous;
    std::shared_ptr<Common::Debugging::Log::InMemoryLogTarget> _target;
};

} // namespace Lumivast::Testing
