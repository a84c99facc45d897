/*
 * Starts synchronisation runs and sees each one through to its end. RequestSync passes the gate,
 * then either joins the run held in _currentSyncProcess or has StartSync prepare a new one, whose
 * start it fires once the info is in that field. RunSync then executes the chain in the
 * background, collects failures in the run's parameter, clears the field and announces the end.
 * Failures while preparing reach the requester as exceptions; failures of the chain are found only
 * in the returned info.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationService.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Debugging/Stopwatch.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/LinkedStopSource.h"
#include "Lumivast.ContentModel/Threading/ImmediateProgress.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUserData.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/LastRepairSync.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/SyncTypeRegistry.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingsKeys.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationContext.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationErrorLog.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/TableVersionStorage.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserServiceExtension.h"

#include <QUuid>

#include <algorithm>
#include <set>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {

using Common::Extensions::TaskExtensions;
using Models::Synchronization::LastRepairSync;

} // namespace

SynchronizationService::SynchronizationService(
    User::IUserServicePtr userService, std::shared_ptr<Database::IDatabaseService> databaseService,
    ISyncChainBuilderPtr syncChainBuilder, std::shared_ptr<BaseAppEntityDefinition> appEntityDefinition,
    std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraintsCollection,
    std::shared_ptr<ISynchronizationLock> synchronizationLock, ClientProvider::IHttpClientProviderPtr httpClientProvider,
    std::shared_ptr<Settings::IAppSettingsService> appSettingsService)
    : _userService(Common::SimpleContracts::NotNull(std::move(userService)))
    , _databaseService(Common::SimpleContracts::NotNull(std::move(databaseService)))
    , _syncChainBuilder(std::move(syncChainBuilder))
    , _appEntityDefinition(Common::SimpleContracts::NotNull(std::move(appEntityDefinition)))
    , _statusConstraintsCollection(Common::SimpleContracts::NotNull(std::move(statusConstraintsCollection)))
    , _synchronizationLock(std::move(synchronizationLock))
    , _appSettingsService(std::move(appSettingsService))
    , _periodicSynchronisationHandler(this)
    , _httpClientProvider(std::move(httpClientProvider))
{
    // These two are checked here so that the exception names them. The HTTP client provider and
    // the settings service may be null: RunSync then works without the debug header, and
    // EnablePeriodicSynchronisation throws.
    Common::SimpleContracts::RequiresNotNull(_syncChainBuilder, QStringLiteral("syncChainBuilder"));
    Common::SimpleContracts::RequiresNotNull(_synchronizationLock, QStringLiteral("synchronizationLock"));
}

// Gives null when the gate is closed, otherwise the info of a run. The info may belong to a run
// that was already going on, in which case the settings passed here have no effect.
QCoro::Task<SynchronizationInfoPtr> SynchronizationService::RequestSync(std::shared_ptr<const SynchronizationSettings> settings)
{
    const auto [entered, lockToken] = _synchronizationLock->Enter();
    if (!entered)
        co_return SynchronizationInfoPtr();
    // One holder per request, filled by StartSync only. A request that joins an existing run keeps
    // an empty Start and so cannot launch that run a second time.
    auto prepared = std::make_shared<PreparedRun>();
    Common::Util::AsyncAtomicField<SynchronizationInfo>::CreationFunction create =
        [this, settings, token = lockToken, prepared]() { return StartSync(settings, token, prepared); };
    QCoro::Task<SynchronizationInfoPtr> getOrCreate = _currentSyncProcess.GetOrCreate(std::move(create));
    SynchronizationInfoPtr info = co_await std::move(getOrCreate);
    // Only the creator holds a start, and only now is its info in the field.
    if (prepared->Start && prepared->Info == info)
        std::exchange(prepared->Start, {})();
    co_return info;
}

// A request without the repair part. When a run is already going on, its info comes back instead,
// whatever settings that run has.
QCoro::Task<SynchronizationInfoPtr> SynchronizationService::RequestBaseSync()
{
    auto settings = std::make_shared<SynchronizationSettings>(SynchronizationDirection::Incoming);
    settings->SetWithRepairSync(false);
    QCoro::Task<SynchronizationInfoPtr> request = RequestSync(std::move(settings));
    co_return co_await std::move(request);
}

QCoro::Task<> SynchronizationService::EnablePeriodicSynchronisation()
{
    // Checked on use, since the constructor accepts a missing settings service.
    if (!_appSettingsService)
        throw Common::System::NullReferenceException(QStringLiteral("The application settings service is missing."));
    QCoro::Task<Settings::AppSettingValue> read =
        _appSettingsService->Get(Settings::AppSettingsKeys::Synchronisation::PeriodicSyncIntervalInMinutes());
    // The interval is read at this moment, so a changed setting takes effect with the next call. A
    // value of 15 starts the handler with a TimeSpan of 15 minutes.
    const Settings::AppSettingValue value = co_await std::move(read);
    const auto minutes = value.GetValue<qint32>();
    _periodicSynchronisationHandler.Start(Common::System::TimeSpan::FromMinutes(minutes));
}

void SynchronizationService::DisablePeriodicSynchronisation()
{
    _periodicSynchronisationHandler.Stop();
}

QCoro::Task<std::optional<Common::System::DateTime>> SynchronizationService::GetLastSuccessfulSyncDate()
{
    QCoro::Task<std::optional<Common::System::DateTime>> read = User::IUserServiceExtension::GetLastSuccessfulSyncDate(*_userService);
    co_return co_await std::move(read);
}

// Prepares a run without starting it: finds the user, chooses the type to repair, builds chain and
// parameter, and leaves the start in `prepared`. An exception thrown here leaves `prepared` empty,
// so nothing is launched.
QCoro::Task<SynchronizationInfoPtr> SynchronizationService::StartSync(std::shared_ptr<const SynchronizationSettings> settings,
                                                                      std::stop_token lockToken,
                                                                      std::shared_ptr<PreparedRun> prepared)
{
    QCoro::Task<User::IUserService::ActiveUserDataPtr> readUser = _userService->GetCurrentActiveUser();
    const User::IUserService::ActiveUserDataPtr user = co_await std::move(readUser);
    if (!user || !user->UserConnection)
        throw Common::System::InvalidOperationException(QStringLiteral("No user found while synchronizing!"));
    // Must come before the settings are first dereferenced below. The info receives this
    // replacement too, so its Settings() is not null for a request without settings.
    if (!settings)
        settings = std::make_shared<SynchronizationSettings>(SynchronizationDirection::Both);

    const std::shared_ptr<Database::DbConnection> userConnection = user->UserConnection;
    const auto entityManager = userConnection->SynchronizationEntityManager();
    const auto connection = userConnection->SynchronizationConnection();

    // The repair rows name their types by the stable names of the registry.
    for (const auto& definition : _appEntityDefinition->Entities())
        Models::Synchronization::SyncTypeRegistry::Register(definition->Record().TypeInfo());

    // Stays empty when the settings ask for no repair. The same value goes to the chain builder
    // and to the entity builders, so both work from one choice.
    std::optional<std::type_index> repairSyncType;
    if (settings->WithRepairSync()) {
        QCoro::Task<std::optional<std::type_index>> choose = GetLastRepairSync(userConnection);
        repairSyncType = co_await std::move(choose);
    }
    auto versionStorage = std::make_shared<TableVersionStorage>(connection);
    // Built anew for each run, over the connection of the user who is active now. No error setter
    // is passed, so the context creates its default one.
    auto context = std::make_shared<SynchronizationContext>(std::move(versionStorage), entityManager,
                                                            _appEntityDefinition->RemoteAdapterRegistry(),
                                                            _statusConstraintsCollection);
    SyncChainPtr chain = _syncChainBuilder->BuildSynchronizationSteps(*settings, context, connection, repairSyncType);
    if (!chain)
        throw Common::System::NullReferenceException(QStringLiteral("The chain builder gave no chain."));
    // The run always moves both ways; the settings' direction travels with the info only.
    auto parameter = BuildSyncParameter(*settings, connection, repairSyncType, SynchronizationDirection::Both);
    auto info = std::make_shared<SynchronizationInfo>(std::move(parameter), settings);

    prepared->Info = info;
    // Holds the service weakly until it is called; a start that is never fired does not prolong
    // the service's life. The lambda is mutable because it moves the chain and the info out, so it
    // can be called only once.
    prepared->Start = [weak = weak_from_this(), self = this, chain = std::move(chain), info, lockToken]() mutable {
        // A service made outside a shared pointer cannot be kept alive; it must outlive its runs.
        auto keep = weak.lock();
        // Everything the coroutine needs comes in as a parameter, not as a capture. Parameters are
        // moved into the coroutine's frame, while captures would stay in the closure object, which
        // is gone at the end of this statement. `keepAlive` thereby holds the service until
        // RunSync has ended.
        QCoro::Task<> run = [](std::shared_ptr<SynchronizationService> keepAlive, SynchronizationService* service,
                               SyncChainPtr runChain, SynchronizationInfoPtr runInfo,
                               std::stop_token token) -> QCoro::Task<> {
            QCoro::Task<> body = service->RunSync(std::move(runChain), std::move(runInfo), std::move(token));
            co_await std::move(body);
            (void)keepAlive;
        }(std::move(keep), self, std::move(chain), std::move(info), std::move(lockToken));
        // The requester gets the info without waiting for the run; to wait for the end it awaits
        // the info's SynchronizationTask.
        TaskExtensions::FireAndForget(std::move(run), QStringLiteral("StartSync"));
    };
    co_return info;
}

// Picks one type per run so that the repair goes round all of them. A defined type without a stamp
// comes first, in definition order: with A, B and C defined and only A and C stamped, the answer
// is B. Once all are stamped, the oldest stamp wins: stamps of 10:00, 09:00 and 11:00 for A, B and
// C give B.
QCoro::Task<std::optional<std::type_index>>
SynchronizationService::GetLastRepairSync(std::shared_ptr<Database::DbConnection> userConnection)
{
    QCoro::Task<std::vector<std::shared_ptr<LastRepairSync>>> read =
        userConnection->Connection()->QueryAsync<LastRepairSync>(QStringLiteral("select * from \"LastRepairSync\""));
    std::vector<std::shared_ptr<LastRepairSync>> rows = co_await std::move(read);

    std::set<std::type_index> stamped;
    for (const auto& row : rows) {
        // A row whose name leads to no type stamps nothing, but it stays in `rows` and can still
        // turn out to be the oldest below.
        if (const auto type = row->SyncType())
            stamped.insert(*type);
    }
    const auto& definitions = _appEntityDefinition->Entities();
    for (const auto& definition : definitions) {
        if (!stamped.contains(definition->Type()))
            co_return definition->Type();
    }
    // Reached only when no defined type lacks a stamp; with no rows either, that means nothing is
    // defined. It also protects the front() call below from an empty list.
    if (rows.empty())
        co_return std::nullopt;

    // Stable, so rows with the same time keep the order in which the query returned them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& left, const auto& right) { return left->LasRepairedAt < right->LasRepairedAt; });
    const std::shared_ptr<LastRepairSync> oldest = rows.front();
    const std::optional<std::type_index> oldestType = oldest->SyncType();
    const bool defined = std::any_of(definitions.begin(), definitions.end(),
                                     [&](const auto& definition) { return oldestType == definition->Type(); });
    // The oldest row belongs to no defined type. It is deleted because it could otherwise remain
    // the oldest and be picked again by later runs, ahead of the defined types.
    if (!defined) {
        QCoro::Task<int> remove = userConnection->Connection()->ExecuteAsync(
            QStringLiteral("delete from \"LastRepairSync\" where \"TypeName\" = ?"),
            {Common::Sqlite::Database::SqlValue::Text(oldest->TypeName)});
        (void)co_await std::move(remove);
    }
    co_return oldestType;
}

// Carries one run from its started event to the completion of its task. An exception from the
// chain does not leave this method: it is stored with the run, and the closing steps below are
// carried out as after a success.
QCoro::Task<> SynchronizationService::RunSync(SyncChainPtr sync, SynchronizationInfoPtr syncInfo, std::stop_token lockToken)
{
    PublishSynchronizationStartedEvent(syncInfo);
    auto stopwatch = Common::Debugging::Stopwatch::StartNew();
    // Declared outside the try block so that the header can be removed after a failure as well;
    // still null when taking the client failed.
    Common::Net::Http::HttpClientPtr client;
    try {
        // Taking the shared client builds it on first use; a failure there belongs to the run
        // and must not keep the run from ending.
        if (_httpClientProvider)
            client = _httpClientProvider->HttpClient();
        // A new identifier for each run, sent as a default header and therefore with the requests
        // made through this client until it is removed below.
        if (client)
            client->SetDefaultRequestHeader(SyncDebugHeader, QUuid::createUuid().toString(QUuid::WithoutBraces));
        // The run stops on whichever comes first, the gate closing or a Cancel on the info. The
        // linked source has to live as long as the chain runs, which its place in this block
        // ensures.
        Common::Threading::LinkedStopSource linked{lockToken, syncInfo->CancellationToken()};
        // The raw pointer is enough here: `syncInfo` sits in this coroutine's frame and keeps the
        // info alive while the chain is awaited.
        auto progress = std::make_shared<ContentModel::Threading::ImmediateProgress<ContentModel::Progress::ProgressState>>(
            [info = syncInfo.get()](const ContentModel::Progress::ProgressState& state) { info->AdvanceProgress(state); });
        QCoro::Task<SynchronizationParameterPtr> run = sync->Run(syncInfo->Parameter(), linked.Token(), std::move(progress));
        (void)co_await std::move(run);
    } catch (...) {
        // Storing the exception makes the info's Success() false and hands it to the error log
        // below. The cancellation then signals the failure to holders of the info's token.
        syncInfo->Parameter()->AddException(std::current_exception());
        syncInfo->Cancel();
    }

    stopwatch.Stop();
    const Common::System::TimeSpan elapsed = stopwatch.Elapsed();
    Common::Debugging::Logger::Debug(QStringLiteral("Synczeit: %1 min, %2 sec und %3 ms")
                                         .arg(elapsed.Minutes())
                                         .arg(elapsed.Seconds())
                                         .arg(elapsed.Milliseconds()),
                                     QStringLiteral("RunSync"));
    if (client)
        client->RemoveDefaultRequestHeader(SyncDebugHeader);
    // The order of the closing steps matters. The flag is set first, so whoever reacts to the
    // later steps sees an ended run. The field is cleared before the finished event, so a handler
    // that requests a synchronisation at once is not given this run again.
    syncInfo->SetFinished();
    // Only this run's own info: a later run may already be in the field.
    _currentSyncProcess.ClearIf(syncInfo);
    PublishSynchronizationFinishedEvent(syncInfo);
    SynchronizationErrorLog::LogExceptions(syncInfo->Parameter()->Exceptions());
    // Last: an awaiter of the run's task on another thread may go on at once.
    syncInfo->CompleteSynchronizationTask();
}

SynchronizationParameterPtr SynchronizationService::BuildSyncParameter(const SynchronizationSettings& settings,
                                                                       const Database::DbConnection::AsyncConnection& connection,
                                                                       std::optional<std::type_index> repairSyncType,
                                                                       SynchronizationDirection direction)
{
    // The direction comes from the argument and not from the settings, so the caller decides it.
    return std::make_shared<SynchronizationParameter>(direction, BuildSynchronizationSteps(settings, connection, repairSyncType));
}

SynchronizationParameter::EntityBuilderList
SynchronizationService::BuildSynchronizationSteps(const SynchronizationSettings& settings,
                                                  const Database::DbConnection::AsyncConnection& connection,
                                                  std::optional<std::type_index> repairSyncType)
{
    SynchronizationParameter::EntityBuilderList builders;
    // One builder per type, in the order of the list. Repeated types are not merged: a type named
    // twice in the settings gets two builders.
    for (const std::type_index& type : GetEntitiesToSync(settings.EntitiesToSync()))
        builders.push_back(_appEntityDefinition->Get(type)->GetSyncStepBuilder(connection, repairSyncType, settings.RepairAll()));
    return builders;
}

std::vector<std::type_index>
SynchronizationService::GetEntitiesToSync(const std::optional<std::vector<std::type_index>>& entitiesToSync) const
{
    // An absent list and an empty one differ: no list means every defined type, in definition
    // order, while an empty list is returned as it is and gives a run without entity builders.
    if (entitiesToSync)
        return *entitiesToSync;
    std::vector<std::type_index> types;
    for (const auto& definition : _appEntityDefinition->Entities())
        types.push_back(definition->Type());
    return types;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
