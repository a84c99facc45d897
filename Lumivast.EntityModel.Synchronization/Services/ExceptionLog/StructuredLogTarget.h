#pragma once

#include "Lumivast.Common/Debugging/Log/ILogTarget.h"

#include <QString>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

//! Hands every log entry to the structured-logging library's global logger as one event,
//! "[{file}#{member}@{line}] {message}" at the level of the entry's severity. The text is the
//! event's argument, never its format: braces in a message (JSON, the "{0}" of a text) are
//! written as they are. Entries of an unknown severity are dropped. Stateless; any thread.
class StructuredLogTarget final : public Common::Debugging::Log::ILogTarget
{
public:
    void Log(const Common::Debugging::Log::LogEntry& entry) override;
    //! "[{file name of Path}#{Caller}@{LineNumber}] {Message}".
    [[nodiscard]] static QString Format(const Common::Debugging::Log::LogEntry& entry);
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
