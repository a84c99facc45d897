#pragma once

#include "Lumivast.Common/Debugging/Log/ILogTarget.h"
#include "Lumivast.Common/Debugging/Log/LogEntry.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace Lumivast::Common::Debugging::Log {

//! Keeps the most recent entries in memory, oldest first. Each `Log` appends one entry and then
//! removes at most one, the oldest, when the queue is over the limit; so lowering the limit
//! trims nothing at once, and a queue already longer than a new limit keeps its length. Safe for
//! concurrent use.
class InMemoryLogTarget : public ILogTarget
{
public:
    static constexpr std::uint32_t DefaultMaxLogEntries = 100;

    InMemoryLogTarget() = default;
    explicit InMemoryLogTarget(std::uint32_t maxLogEntries);

    [[nodiscard]] std::uint32_t MaxLogEntries() const noexcept;
    //! Only stores the number; the next entries trim towards it.
    void SetMaxLogEntries(std::uint32_t maxLogEntries) noexcept;

    //! A new list of the kept entries, oldest first; later logging does not change it.
    [[nodiscard]] std::vector<LogEntry> Entries() const;

    void Log(const LogEntry& entry) override;

private:
    std::atomic<std::uint32_t> _maxLogEntries{DefaultMaxLogEntries};
    std::deque<LogEntry> _entries;
    mutable std::mutex _mutex;
};

} // namespace Lumivast::Common::Debugging::Log
