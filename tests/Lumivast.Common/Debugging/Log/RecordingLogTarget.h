/*
 * Stores, under a mutex, the address and message text of an entry passed to Log, then runs an
 * optional callback that may throw; the getters return copies taken under the same lock.
 */
#pragma once

#include "Lumivast.Common/Debugging/Log/ILogTarget.h"
#include "Lumivast.Common/Debugging/Log/LogEntry.h"

#include <functional>
#include <mutex>
#include <vector>

namespace Lumivast::Common::Debugging::Testing {

//! Remembers which entry objects it got, and can be told to fail.
class RecordingLogTarget : public Log::ILogTarget
{
public:
    explicit RecordingLogTarget(std::function<void(const Log::LogEntry&)> onLog = {})
        : _onLog(std::move(onLog))
    {
    }

    void Log(const Log::LogEntry& entry) override
    {
        {
            std::lock_guard lock(_mutex);
            // Just the address is kept: compare it, but don't dereference it once the caller's
            // entry is gone.
            _received.push_back(&entry);
            _messages.push_back(entry.Message);
        }
        // Runs after the lock is released, so the callback may call Received or Messages without
        // deadlock, and a throw leaves the entry recorded.
        if (_onLog)
            _onLog(entry);
    }

    [[nodiscard]] std::vector<const Log::LogEntry*> Received() const
    {
        std::lock_guard lock(_mutex);
        return _received;
    }
    [[nodiscard]] std::vector<QString> Messages() const
    {
        std::lock_guard lock(_mutex);
        return _messages;
    }

private:
    std::function<void(const Log::LogEntry&)> _onLog;
    mutable std::mutex _mutex;
    std::vector<const Log::LogEntry*> _received;
    std::vector<QString> _messages;
};

} // namespace Lumivast::Common::Debugging::Testing
