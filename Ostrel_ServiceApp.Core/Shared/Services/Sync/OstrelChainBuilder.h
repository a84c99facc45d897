#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobUploadIdentityManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/ICacheCleaner.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/IExceptionLogService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISyncChainBuilder.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

//! The steps of the application's synchronisation runs: the engine's four (blob upload
//! preparation, entity synchronisation, blob synchronisation, database finaliser, in this order)
//! with the application's blob service in the blob step. One instance for the process, without
//! run state.
class OstrelChainBuilder final : public Lumivast::EntityModel::Synchronization::Services::Synchronization::ISyncChainBuilder
{
public:
    //! Every argument is required; the first one missing, in parameter order, is an
    //! ArgumentNullException naming it.
    OstrelChainBuilder(Lumivast::EntityModel::Synchronization::Services::ClientProvider::IHttpClientProviderPtr httpClientProvider,
                       Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobUploadIdentityManagerPtr
                           blobUploadIdentityManager,
                       Lumivast::EntityModel::Synchronization::Services::BlobServices::ICacheCleanerPtr cacheCleaner,
                       Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobServicePtr blobService,
                       std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::ExceptionLog::IExceptionLogService>
                           exceptionLogService);

    [[nodiscard]] Lumivast::EntityModel::Synchronization::Services::Synchronization::SyncChainPtr BuildSynchronizationSteps(
        const Lumivast::EntityModel::Synchronization::SynchronizationSettings& settings,
        Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationContextPtr context,
        std::shared_ptr<Lumivast::Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
        std::optional<std::type_index> repairSyncType) override;
    //! 0 "Tabellen werden synchronisiert", 1 "Blobs werden synchronisiert", any other number
    //! "Syncronisation wird durchgeführt" (the spelling the texts have always had).
    [[nodiscard]] QString GetDescriptionForStep(std::int32_t step) const override;

    //! The entity-synchronisation step alone, with the settings' concurrency.
    [[nodiscard]] static Lumivast::EntityModel::Synchronization::Services::Synchronization::SyncChainPtr
    BuildEntitySynchronization(const Lumivast::EntityModel::Synchronization::SynchronizationSettings& settings,
                               Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationContextPtr context);

private:
    const Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobServicePtr _blobService;
    const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::ExceptionLog::IExceptionLogService>
        _exceptionLogService;
    const Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobUploadIdentityManagerPtr
        _blobUploadIdentityManager;
    const Lumivast::EntityModel::Synchronization::Services::BlobServices::ICacheCleanerPtr _cacheCleaner;
    //! Kept; the steps take their clients elsewhere.
    const Lumivast::EntityModel::Synchronization::Services::ClientProvider::IHttpClientProviderPtr _httpClientProvider;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync
