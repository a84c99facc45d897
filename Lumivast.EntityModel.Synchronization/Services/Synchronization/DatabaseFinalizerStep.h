#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/IExceptionLogService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISyncChainBuilder.h"

#include <optional>
#include <typeindex>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! Last step of a run, on the user's synchronisation connection, in four stepped parts: the log
//! table is cleaned, the database optimised, the run's dates stored and free pages given back to
//! the file system in short steps (incremental vacuuming; never a full VACUUM, which would hold
//! the write lock longer than the application's saves wait for it). Failures of the clean-up,
//! the optimisation and the vacuum are collected; a failure to store the dates ends the step
//! (and the chain), so no vacuum follows it.
class DatabaseFinalizerStep final : public SyncChain
{
public:
    //! ArgumentNullException naming "connection" or "exceptionLogService".
    DatabaseFinalizerStep(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
                          std::shared_ptr<ExceptionLog::IExceptionLogService> exceptionLogService,
                          std::optional<std::type_index> repairSyncType);

protected:
    [[nodiscard]] QCoro::Task<SynchronizationParameterPtr> Execute(SynchronizationParameterPtr parameter, std::stop_token ct,
                                                                   ContentModel::Threading::ProgressSink progress) override;

private:
    //! Incremental vacuuming in steps; a stop request ends it between two steps.
    [[nodiscard]] QCoro::Task<> Vacuum(SynchronizationParameterPtr parameter, std::stop_token ct);
    [[nodiscard]] QCoro::Task<> CleanLogs(SynchronizationParameterPtr parameter);
    [[nodiscard]] QCoro::Task<> Optimize(SynchronizationParameterPtr parameter);
    //! The local time, once: the last-success row only while the run has no exception, the
    //! repair row of the repair type whenever there is one. Failures pass.
    [[nodiscard]] QCoro::Task<> StoreLastSyncDate(SynchronizationParameterPtr parameter);

    const std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> _connection;
    const std::shared_ptr<ExceptionLog::IExceptionLogService> _exceptionLogService;
    const std::optional<std::type_index> _repairSyncType;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
