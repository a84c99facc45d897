/*
 * Guards the queue with a mutex and keeps the limit in a separate atomic, so the limit can be read
 * or set without waiting for a running `Log` or `Entries`.
 */
#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"

namespace Lumivast::Common::Debugging::Log {

InMemoryLogTarget::InMemoryLogTarget(std::uint32_t maxLogEntries)
    : _maxLogEntries(maxLogEntries)
{
}

std::uint32_t InMemoryLogTarget::MaxLogEntries() const noexcept
{
    return _maxLogEntries.load(std::memory_order_relaxed);
}

void InMemoryLogTarget::SetMaxLogEntries(std::uint32_t maxLogEntries) noexcept
{
    _maxLogEntries.store(maxLogEntries, std::memory_order_relaxed);
}

std::vector<LogEntry> InMemoryLogTarget::Entries() const
{
    std::lock_guard lock(_mutex);
    return {_entries.begin(), _entries.end()};
}

void InMemoryLogTarget::Log(const LogEntry& entry)
{
    std::lock_guard lock(_mutex);
    _entries.push_back(entry);
    // With a limit of 100, the 101st entry makes the size 101 and the oldest goes; with 0 and an
    // empty queue, the new entry itself goes at once.
    if (_entries.size() > MaxLogEntries())
        _entries.pop_front();
}

} // namespace Lumivast::Common::Debugging::Log
