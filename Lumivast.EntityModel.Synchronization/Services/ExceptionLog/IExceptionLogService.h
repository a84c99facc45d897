#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserLog.h"

#include "Lumivast.Common/Debugging/Log/LogEntry.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

//! The engine's log housekeeping in the user's database.
class IExceptionLogService
{
public:
    virtual ~IExceptionLogService() = default;

    //! Deletes the log rows older than two days and every row with an error text.
    [[nodiscard]] virtual QCoro::Task<> CleanLogsFromDatabase() = 0;
    //! A new log row for the entry; it is not stored.
    [[nodiscard]] virtual std::shared_ptr<Models::Database::User::UserLog>
    CreateLogEntry(const Common::Debugging::Log::LogEntry& logEntry) = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
