#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/ILogManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"

#include <memory>
#include <mutex>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

//! Reads the user's log table and the entries of an in-memory log target. Safe from any thread.
class LogManager final : public ILogManager
{
public:
    //! Without an in-memory target (set one through SetInMemoryLogTarget).
    explicit LogManager(std::shared_ptr<User::IUserService> userService);
    LogManager(std::shared_ptr<User::IUserService> userService,
               std::shared_ptr<Common::Debugging::Log::InMemoryLogTarget> inMemoryLogTarget);

    //! All rows of the log table; an empty list when there is no user database or the table
    //! cannot be read (a warning goes to the structured log). Never fails.
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<Models::Database::User::UserLog>>> GetAllDBUserLogs() override;
    //! The target's entries, oldest first; none without a target.
    [[nodiscard]] std::vector<Common::Debugging::Log::LogEntry> GetAllInMemoryLogEntries() const override;

    [[nodiscard]] std::shared_ptr<Common::Debugging::Log::InMemoryLogTarget> InMemoryLogTarget() const;
    void SetInMemoryLogTarget(std::shared_ptr<Common::Debugging::Log::InMemoryLogTarget> target);

private:
    std::shared_ptr<User::IUserService> _userService;
    mutable std::mutex _mutex;
    std::shared_ptr<Common::Debugging::Log::InMemoryLogTarget> _inMemoryLogTarget;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
