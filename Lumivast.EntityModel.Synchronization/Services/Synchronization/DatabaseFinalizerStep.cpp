#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/DatabaseFinalizerStep.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.ContentModel/Progress/SteppedProgress.h"

#include <functional>
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/LastRepairSync.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/SyncTypeRegistry.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {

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
                                                                         std::stop_token /*ct*/,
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
    QCoro::Task<> vacuum = Vacuum(parameter);
    co_await std::move(vacuum);
    stepped.Next();
    co_return parameter;
}

QCoro::Task<> DatabaseFinalizerStep::Vacuum(SynchronizationParameterPtr parameter)
{
    return Collected(std::move(parameter), [this]() -> QCoro::Task<> {
        QCoro::Task<int> vacuum = _connection->ExecuteAsync(QStringLiteral("vacuum"));
        (void)co_await std::move(vacuum);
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
