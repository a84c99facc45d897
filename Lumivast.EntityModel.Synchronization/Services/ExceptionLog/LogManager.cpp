/*
 * Reads log entries from two sources: the log table on the current user's connection, and an
 * optional in-memory target. The database read turns a failure into an empty list after a warning.
 * The target can be replaced while the program runs, so after construction its pointer is read and
 * written only under the mutex.
 */
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/LogManager.h"

#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exception.h"

#include <spdlog/spdlog.h>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

using Models::Database::User::UserLog;

LogManager::LogManager(std::shared_ptr<User::IUserService> userService)
    : _userService(Common::SimpleContracts::NotNull(std::move(userService)))
{
}

LogManager::LogManager(std::shared_ptr<User::IUserService> userService,
                       std::shared_ptr<Common::Debugging::Log::InMemoryLogTarget> inMemoryLogTarget)
    : _userService(Common::SimpleContracts::NotNull(std::move(userService)))
    , _inMemoryLogTarget(std::move(inMemoryLogTarget))
{
}

QCoro::Task<std::vector<std::shared_ptr<UserLog>>> LogManager::GetAllDBUserLogs()
{
    // Declared outside the try so that it can still be returned after a failure.
    std::vector<std::shared_ptr<UserLog>> rows;
    try {
        // Inside the try too, so a failure to load the user also ends in the empty list.
        auto loading = _userService->GetCurrentActiveUser();
        const auto current = co_await std::move(loading);
        if (current && current->UserConnection) {
            auto reading = current->UserConnection->Connection()->Table<UserLog>().ToListAsync();
            rows = co_await std::move(reading);
        }
    } catch (...) {
        // Kept in a named variable because the string_view below only points into its bytes.
        const QByteArray text = Common::System::ExceptionFullText(std::current_exception()).toUtf8();
        spdlog::warn("Tabelle existiert noch nicht: {}", std::string_view(text.constData(), std::size_t(text.size())));
        rows.clear();
    }
    co_return rows;
}

std::vector<Common::Debugging::Log::LogEntry> LogManager::GetAllInMemoryLogEntries() const
{
    // This copy of the pointer keeps the target alive while its entries are read, even if
    // SetInMemoryLogTarget replaces it meanwhile; the mutex is already free by then.
    const auto target = InMemoryLogTarget();
    return target ? target->Entries() : std::vector<Common::Debugging::Log::LogEntry>();
}

std::shared_ptr<Common::Debugging::Log::InMemoryLogTarget> LogManager::InMemoryLogTarget() const
{
    const std::scoped_lock lock(_mutex);
    return _inMemoryLogTarget;
}

void LogManager::SetInMemoryLogTarget(std::shared_ptr<Common::Debugging::Log::InMemoryLogTarget> target)
{
    const std::scoped_lock lock(_mutex);
    _inMemoryLogTarget = std::move(target);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
