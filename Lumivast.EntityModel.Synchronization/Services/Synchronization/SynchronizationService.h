#pragma once

#include "Lumivast.Common/Util/AsyncAtomicField.h"
#include "Lumivast.EntityModel.Synchronization/BaseAppEntityDefinition.h"
#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraintsCollection.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/IDatabaseService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/IAppSettingsService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISyncChainBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationLock.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/PeriodicSynchronisationHandler.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! Lets run requests through the gate, keeps one run at a time, prepares each run (user,
//! connections, repair type, chain, parameter) and starts it without awaiting it. While a run
//! lasts, the shared HTTP client carries "X-Sync-Session-Id" with the run's GUID; at its end the
//! duration and the run's exceptions are logged. Subclasses publish the start and the end.
//!
//! Runs on the orchestration thread (requests may come from any thread with an event loop); the
//! service must outlive its runs.
class SynchronizationService : public ISynchronizationService, public std::enable_shared_from_this<SynchronizationService>
{
public:
    static constexpr int maxLoggedErrorCount = 100;
    static inline const QString SyncDebugHeader = QStringLiteral("X-Sync-Session-Id");

    //! The user service, the database service, the entity definitions and the constraints are
    //! required (ArgumentNullException naming the calling place); a missing chain builder or
    //! gate is an ArgumentNullException naming "syncChainBuilder" or "synchronizationLock". The
    //! HTTP client provider and the settings service may be missing (no session header, no
    //! periodic synchronisation).
    SynchronizationService(User::IUserServicePtr userService, std::shared_ptr<Database::IDatabaseService> databaseService,
                           ISyncChainBuilderPtr syncChainBuilder,
                           std::shared_ptr<BaseAppEntityDefinition> appEntityDefinition,
                           std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraintsCollection,
                           std::shared_ptr<ISynchronizationLock> synchronizationLock,
                           ClientProvider::IHttpClientProviderPtr httpClientProvider,
                           std::shared_ptr<Settings::IAppSettingsService> appSettingsService);
    ~SynchronizationService() override = default;

    [[nodiscard]] QCoro::Task<SynchronizationInfoPtr>
    RequestSync(std::shared_ptr<const SynchronizationSettings> settings) override;
    [[nodiscard]] QCoro::Task<SynchronizationInfoPtr> RequestBaseSync() override;
    [[nodiscard]] SynchronizationInfoPtr GetActiveSync() const override { return _currentSyncProcess.Peek(); }
    [[nodiscard]] QCoro::Task<> EnablePeriodicSynchronisation() override;
    void DisablePeriodicSynchronisation() override;
    [[nodiscard]] QCoro::Task<std::optional<Common::System::DateTime>> GetLastSuccessfulSyncDate() override;

protected:
    virtual void PublishSynchronizationStartedEvent(const SynchronizationInfoPtr& syncInfo) = 0;
    virtual void PublishSynchronizationFinishedEvent(const SynchronizationInfoPtr& syncInfo) = 0;

private:
    //! A prepared run: its info, stored in the single-run field before `Start` starts it, so a
    //! run can never end (and clear the field) before the field holds it.
    struct PreparedRun
    {
        SynchronizationInfoPtr Info;
        std::function<void()> Start;
    };

    [[nodiscard]] QCoro::Task<SynchronizationInfoPtr> StartSync(std::shared_ptr<const SynchronizationSettings> settings,
                                                                std::stop_token lockToken,
                                                                std::shared_ptr<PreparedRun> prepared);
    [[nodiscard]] QCoro::Task<std::optional<std::type_index>> GetLastRepairSync(std::shared_ptr<Database::DbConnection> userConnection);
    [[nodiscard]] QCoro::Task<> RunSync(SyncChainPtr sync, SynchronizationInfoPtr syncInfo, std::stop_token lockToken);
    [[nodiscard]] SynchronizationParameterPtr
    BuildSyncParameter(const SynchronizationSettings& settings, const Database::DbConnection::AsyncConnection& connection,
                       std::optional<std::type_index> repairSyncType, SynchronizationDirection direction);
    [[nodiscard]] SynchronizationParameter::EntityBuilderList
    BuildSynchronizationSteps(const SynchronizationSettings& settings, const Database::DbConnection::AsyncConnection& connection,
                              std::optional<std::type_index> repairSyncType);
    [[nodiscard]] std::vector<std::type_index>
    GetEntitiesToSync(const std::optional<std::vector<std::type_index>>& entitiesToSync) const;

    Common::Util::AsyncAtomicField<SynchronizationInfo> _currentSyncProcess;
    const User::IUserServicePtr _userService;
    const std::shared_ptr<Database::IDatabaseService> _databaseService;
    const ISyncChainBuilderPtr _syncChainBuilder;
    const std::shared_ptr<BaseAppEntityDefinition> _appEntityDefinition;
    const std::shared_ptr<ISynchronizableStatusConstraintsCollection> _statusConstraintsCollection;
    const std::shared_ptr<ISynchronizationLock> _synchronizationLock;
    const std::shared_ptr<Settings::IAppSettingsService> _appSettingsService;
    PeriodicSynchronisationHandler _periodicSynchronisationHandler;
    const ClientProvider::IHttpClientProviderPtr _httpClientProvider;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
