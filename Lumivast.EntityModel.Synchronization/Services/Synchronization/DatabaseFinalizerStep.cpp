#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/DatabaseFinalizerStep.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.ContentModel/Progress/SteppedProgress.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncTuning.h"

#include <functional>
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/LastRepairSync.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/SyncTypeRegistry.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {

//! "pragma auto_vacuum" of a file whose free pages can be given back step by step.
constexpr int IncrementalAutoVacuum = 2;

//! Runs the work and adds its failure to the run's exceptions instead of passing it on.
QCoro::Task<> Collected(SynchronizationParameterPtr parameter, std::function<QCoro::Task<>()> work)
{
    try {
        QCoro::Task<> running = work();
        co_await std::move(running);
    } catch (...) {
        parameter->AddException(std::current_exception());
    }
}

} // namespace

DatabaseFinalizerStep::DatabaseFinalizerStep(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
                                             std::shared_ptr<ExceptionLog::IExceptionLogService> exceptionLogService,
                                             std::optional<std::type_index> repairSyncType)
    : _connection(connection ? std::move(connection)
                             : throw Common::System::ArgumentNullException(QStringLiteral("connection")))
    , _exceptionLogService(exceptionLogService
                               ? std::move(exceptionLogService)
                               : throw Common::System::ArgumentNullException(QStringLiteral("exceptionLogService")))
    , _repairSyncType(repairSyncType)
{
}

QCoro::Task<SynchronizationParameterPtr> DatabaseFinalizerStep::Execute(SynchronizationParameterPtr parameter,
                                                                         std::stop_token ct,
                                                                         ContentModel::Threading::ProgressSink progress)
{
    ContentModel::Progress::SteppedProgress stepped(4, progress);
    stepped.Start();
    QCoro::Task<> clean = CleanLogs(parameter);
    co_await std::move(clean);
    stepped.Next();
    QCoro::Task<> optimize = Optimize(parameter);
    co_await std::move(optimize);
    stepped.Next();
    QCoro::Task<> store = StoreLastSyncDate(parameter);
    co_await std::move(store);
    stepped.Next();
    QCoro::Task<> vacuum = Vacuum(parameter, ct);
    co_await std::move(vacuum);
    stepped.Next();
    co_return parameter;
}

QCoro::Task<> DatabaseFinalizerStep::Vacuum(SynchronizationParameterPtr parameter, std::stop_token ct)
{
    // No full VACUUM: it rewrites the whole file under the write lock, which on a large database
    // outlasts the busy wait of the application's connection, and the technician's saves fail.
    // Free pages go back in short steps with pauses between, in which waiting saves get the
    // lock. A file made before incremental vacuuming was switched on keeps its size (SQLite
    // reuses its free pages); only a full VACUUM could convert it. A cancelled run leaves the
    // rest to the next one.
    return Collected(std::move(parameter), [this, ct]() -> QCoro::Task<> {
        QCoro::Task<int> mode = _connection->ExecuteScalarAsync<int>(QStringLiteral("pragma auto_vacuum"));
        if (co_await std::move(mode) != IncrementalAutoVacuum)
            co_return;
        const QString step = QStringLiteral("pragma incremental_vacuum(%1)").arg(SyncTuning::VacuumPagesPerStep);
        for (int done = 0; done < SyncTuning::VacuumStepsPerRun; ++done) {
            QCoro::Task<int> free = _connection->ExecuteScalarAsync<int>(QStringLiteral("pragma freelist_count"));
            if (co_await std::move(free) == 0)
                co_return;
            if (done > 0) {
                QCoro::Task<> pause = Common::Threading::Delay(SyncTuning::VacuumStepPause);
                co_await std::move(pause);
            }
            if (ct.stop_requested())
                co_return;
            QCoro::Task<int> vacuum = _connection->ExecuteAsync(step);
            (void)co_await std::move(vacuum);
        }
    });
}

QCoro::Task<> DatabaseFinalizerStep::CleanLogs(SynchronizationParameterPtr parameter)
{
    return Collected(std::move(parameter), [this] { return _exceptionLogService->CleanLogsFromDatabase(); });
}

QCoro::Task<> DatabaseFinalizerStep::Optimize(SynchronizationParameterPtr parameter)
{
    return Collected(std::move(parameter), [this]() -> QCoro::Task<> {
        QCoro::Task<int> optimize = _connection->ExecuteAsync(QStringLiteral("pragma optimize"));
        (void)co_await std::move(optimize);
    });
}

QCoro::Task<> DatabaseFinalizerStep::StoreLastSyncDate(SynchronizationParameterPtr parameter)
{
    const Common::System::DateTime now = Common::System::DateTime::Now();
    if (parameter->Success()) {
        auto success = std::make_shared<Models::Database::User::LastSuccessfulSyncDate>();
        success->Timestamp = now;
        QCoro::Task<int> storeSuccess = _connection->InsertOrReplaceAsync(success);
        (void)co_await std::move(storeSuccess);
    }
    if (_repairSyncType) {
        auto repaired = std::make_shared<Models::Synchronization::LastRepairSync>();
        repaired->TypeName = Models::Synchronization::SyncTypeRegistry::NameOf(*_repairSyncType);
        repaired->LasRepairedAt = now;
        // A type the registry does not know has no stable name to stamp.
        if (!repaired->TypeName.isNull()) {
            QCoro::Task<int> storeRepair = _connection->InsertOrReplaceAsync(repaired);
            (void)co_await std::move(storeRepair);
        }
    }
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
