#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/DeviceInfo/IDeviceInfoProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/IExceptionLogService.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include "Lumivast.Common/System/AggregateException.h"

#include <exception>
#include <functional>
#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

//! Logs the failures nobody handled, turns log entries into log rows, and keeps the user's log
//! table short.
//!
//! The process-wide hooks: a failure that would end the process (std::terminate with an active
//! exception) is logged before the process ends; failures of detached tasks are logged by
//! TaskExtensions::FireAndForget itself, and the unobserved-failure handlers here receive what
//! a platform hook reports through `ReportUnobservedTaskException`. Every construction registers
//! its handlers again; nothing unregisters them (the service lives as long as the process).
class ExceptionLogService final : public IExceptionLogService
{
public:
    //! Each argument is checked with SimpleContracts::NotNull.
    ExceptionLogService(std::shared_ptr<DeviceInfo::IDeviceInfoProvider> deviceInfoProvider,
                        std::shared_ptr<User::IUserService> userService);

    [[nodiscard]] QCoro::Task<> CleanLogsFromDatabase() override;
    [[nodiscard]] std::shared_ptr<Models::Database::User::UserLog>
    CreateLogEntry(const Common::Debugging::Log::LogEntry& logEntry) override;

    //! Calls the handler with the failure whenever the process is about to end on one.
    static void RegisterUnhandledExceptionHandler(std::function<void(const std::exception_ptr&)> handler);
    //! Calls the handler with every unobserved task failure reported as not yet observed.
    static void RegisterUnobservedTaskExceptionHandler(std::function<void(const Common::System::AggregateException&)> handler);
    //! The entry of the platform's hook for task failures nobody observed; an already observed
    //! one is passed by.
    static void ReportUnobservedTaskException(const Common::System::AggregateException& exception, bool observed);

    //! Logs the failure at Error with its display text, as the member "LogUnhandledException".
    static void LogUnhandledException(const std::exception& e);
    static void LogUnhandledException(const std::exception_ptr& e);
    static void LogUnhandledException(const Common::System::AggregateException& e);

private:
    std::shared_ptr<DeviceInfo::IDeviceInfoProvider> _deviceInfoProvider;
    std::shared_ptr<User::IUserService> _userService;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
