#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserLog.h"

#include "Lumivast.Common/Debugging/Log/LogEntry.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

//! Reads the logs: the rows of the user's log table and the entries kept in memory.
class ILogManager
{
public:
    virtual ~ILogManager() = default;

    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Models::Database::User::UserLog>>> GetAllDBUserLogs() = 0;
    [[nodiscard]] virtual std::vector<Common::Debugging::Log::LogEntry> GetAllInMemoryLogEntries() const = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
