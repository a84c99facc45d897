/*
 * Collects process-wide failure handlers, writes the failures they receive to the log, and builds
 * and prunes the rows of the user's log table. The handler lists live in one static object guarded
 * by a mutex, so all service instances share them; the constructor adds two handlers that lead to
 * the LogUnhandledException overloads. Handlers are copied under the lock and called after its
 * release, both on termination and for unobserved task failures. The row functions work through
 * the user service instead: one fills a row in memory, the other deletes rows in a transaction on
 * the current user's connection.
 */
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/ExceptionLogService.h"

#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"

#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Debugging/Severity.h"
#include "Lumivast.Common/Extensions/ExceptionExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/DateTimeOffset.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <functional>
#include <mutex>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

using Common::Debugging::Logger;
using Common::Extensions::ExceptionExtensions;
using Models::Database::User::UserLog;

namespace {

// Given to the logger as the member name by all three overloads, so their entries carry the same
// name whichever exception form came in.
const QString LogMember = QStringLiteral("LogUnhandledException");

struct Hooks
{
    // Guards every other field; it is not recursive, so no handler may be called while it is held.
    std::mutex Mutex;
    std::vector<std::function<void(const std::exception_ptr&)>> Unhandled;
    std::vector<std::function<void(const Common::System::AggregateException&)>> Unobserved;
    // The terminate handler that was in place before OnTerminate; null until the first
    // registration, and possibly after it.
    std::terminate_handler Previous = nullptr;
    // Set once and never cleared. A second set_terminate would return OnTerminate as the previous
    // handler, and OnTerminate would then call itself without end.
    bool Installed = false;
};

Hooks& TheHooks()
{
    // Built on first use, which the language makes thread-safe, so registration also works from
    // another file's static initializers.
    static Hooks hooks;
    return hooks;
}

[[noreturn]] void OnTerminate()
{
    Hooks& hooks = TheHooks();
    std::vector<std::function<void(const std::exception_ptr&)>> handlers;
    std::terminate_handler previous = nullptr;
    {
        // The copies let the handlers run unlocked: one that registers a further handler would
        // otherwise block on the mutex its own thread holds.
        const std::scoped_lock lock(hooks.Mutex);
        handlers = hooks.Unhandled;
        previous = hooks.Previous;
    }
    // Null when terminate was called with no exception in flight, for example by destroying a
    // joinable std::thread; the handlers are then skipped and only the previous one runs.
    if (const std::exception_ptr failure = std::current_exception()) {
        for (const auto& handler : handlers) {
            try {
                handler(failure);
            } catch (...) {
                // Nothing more can be done while the process ends.
            }
        }
    }
    // The previous handler normally ends the process itself; the abort covers a null one and one
    // that returns.
    if (previous)
        previous();
    std::abort();
}

} // namespace

ExceptionLogService::ExceptionLogService(std::shared_ptr<DeviceInfo::IDeviceInfoProvider> deviceInfoProvider,
                                         std::shared_ptr<User::IUserService> userService)
    : _deviceInfoProvider(Common::SimpleContracts::NotNull(std::move(deviceInfoProvider)))
    , _userService(Common::SimpleContracts::NotNull(std::move(userService)))
{
    // Neither lambda captures the service, so both stay valid after it is destroyed. After two
    // constructions the lists hold two of each, and one failure is logged twice.
    RegisterUnhandledExceptionHandler([](const std::exception_ptr& e) { LogUnhandledException(e); });
    RegisterUnobservedTaskExceptionHandler([](const Common::System::AggregateException& e) { LogUnhandledException(e); });
}

void ExceptionLogService::RegisterUnhandledExceptionHandler(std::function<void(const std::exception_ptr&)> handler)
{
    if (!handler)
        throw Common::System::ArgumentNullException(QStringLiteral("handler"));
    Hooks& hooks = TheHooks();
    const std::scoped_lock lock(hooks.Mutex);
    hooks.Unhandled.push_back(std::move(handler));
    if (!hooks.Installed) {
        hooks.Installed = true;
        // Done under the lock, so an OnTerminate starting on another thread waits until Previous
        // has been stored.
        hooks.Previous = std::set_terminate(&OnTerminate);
    }
}

void ExceptionLogService::RegisterUnobservedTaskExceptionHandler(
    std::function<void(const Common::System::AggregateException&)> handler)
{
    if (!handler)
        throw Common::System::ArgumentNullException(QStringLiteral("handler"));
    Hooks& hooks = TheHooks();
    const std::scoped_lock lock(hooks.Mutex);
    hooks.Unobserved.push_back(std::move(handler));
}

void ExceptionLogService::ReportUnobservedTaskException(const Common::System::AggregateException& exception, bool observed)
{
    if (observed)
        return;
    Hooks& hooks = TheHooks();
    std::vector<std::function<void(const Common::System::AggregateException&)>> handlers;
    {
        const std::scoped_lock lock(hooks.Mutex);
        handlers = hooks.Unobserved;
    }
    // Unlike in OnTerminate, an exception from a handler is passed on to the caller, and the
    // handlers after it are not called.
    for (const auto& handler : handlers)
        handler(exception);
}

// The overloads only log and return; nothing is rethrown, so the caller decides how to go on.
void ExceptionLogService::LogUnhandledException(const std::exception& e)
{
    Logger::Error(ExceptionExtensions::GetExceptionMessageForDisplay(e), LogMember);
}

void ExceptionLogService::LogUnhandledException(const std::exception_ptr& e)
{
    Logger::Error(ExceptionExtensions::GetExceptionMessageForDisplay(e), LogMember);
}

void ExceptionLogService::LogUnhandledException(const Common::System::AggregateException& e)
{
    Logger::Error(ExceptionExtensions::GetExceptionMessageForDisplay(e), LogMember);
}

std::shared_ptr<UserLog> ExceptionLogService::CreateLogEntry(const Common::Debugging::Log::LogEntry& logEntry)
{
    auto row = std::make_shared<UserLog>();
    // Without an active user the row keeps its default UserId, so the entry still becomes a row.
    if (const auto current = _userService->TryGetCurrentActiveUser(); current && current->User)
        row->UserId = current->User->UserId;
    row->Message = logEntry.Message;
    row->Caller = logEntry.Caller;
    row->LineNumber = logEntry.LineNumber;
    row->Path = logEntry.Path;
    // A local time gets the device's offset at that time, a UTC time the offset zero.
    row->Timestamp = Common::System::DateTimeOffset(logEntry.Timestamp);
    row->Severity = Common::Debugging::ToString(logEntry.Severity);
    row->AppVersion = _deviceInfoProvider->GetAppVersion();
    row->DeviceInfo = _deviceInfoProvider->GetDeviceInformationAsJson();
    // A fresh id for each call: the same entry passed twice gives two distinct rows.
    row->Id = QUuid::createUuid();
    row->SyncStatus = QStringLiteral("insert");
    return row;
}

QCoro::Task<> ExceptionLogService::CleanLogsFromDatabase()
{
    auto loading = _userService->GetCurrentActiveUser();
    const auto current = co_await std::move(loading);
    // In a coroutine this exception reaches the caller when the task is awaited, not at the call.
    if (!current || !current->UserConnection)
        throw Common::System::InvalidOperationException(QStringLiteral("There is no user connection to clean the logs of."));
    // Fixed before the transaction starts. A run on Wednesday at noon removes rows stamped before
    // Monday noon; a row stamped exactly then stays, because the comparison is strict.
    const auto deleteAllOlderThan = Common::System::DateTimeOffset::Now().AddDays(-2);

    using Common::Sqlite::Database::SqlIdentifier;
    // Table and column names come from the mapping, so the statement follows the model. They are
    // quoted into the text because SQL cannot bind identifiers; the time is the one bound value.
    const auto mapping = Common::Sqlite::Database::TableMapping::Get<UserLog>();
    const QString sql = QStringLiteral("\r\nDELETE FROM ") + SqlIdentifier::Quote(mapping->TableName())
        + QStringLiteral("\r\nWHERE ") + SqlIdentifier::Quote(mapping->FindColumnWithMember(&UserLog::Timestamp)->Name())
        + QStringLiteral(" < ? OR ") + SqlIdentifier::Quote(mapping->FindColumnWithMember(&UserLog::SyncError)->Name())
        + QStringLiteral(" is not null");
    // The work and the tasks are named before their awaits: GCC 12 destroys temporaries of a
    // co_await expression twice.
    std::function<QCoro::Task<>(Database::DbConnection::AsyncConnection)> clean =
        [sql, deleteAllOlderThan](Database::DbConnection::AsyncConnection connection) -> QCoro::Task<> {
        std::vector<Common::Sqlite::Database::SqlValue> args;
        args.emplace_back(deleteAllOlderThan);
        QCoro::Task<int> statement = connection->ExecuteAsync(sql, std::move(args));
        co_await std::move(statement);
    };
    QCoro::Task<> running = current->UserConnection->RunInTransaction(std::move(clean));
    co_await std::move(running);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
