/*
 * Assembles the steps of a synchronisation run by handing the stored services to the engine's
 * SyncChainBuilder. The constructor checks the services once, so the build methods can use them
 * without testing again. Settings, context and connection arrive with each call and are not kept,
 * which lets one object serve many runs.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelChainBuilder.h"

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncChainBuilder.h"

#include "Lumivast.Common/SimpleContracts.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

namespace Engine = Lumivast::EntityModel::Synchronization;
using Engine::Services::Synchronization::SyncChainBuilder;
using Engine::Services::Synchronization::SyncChainPtr;

OstrelChainBuilder::OstrelChainBuilder(
    Engine::Services::ClientProvider::IHttpClientProviderPtr httpClientProvider,
    Engine::Services::BlobServices::IBlobUploadIdentityManagerPtr blobUploadIdentityManager,
    Engine::Services::BlobServices::ICacheCleanerPtr cacheCleaner,
    Engine::Services::BlobServices::IBlobServicePtr blobService,
    std::shared_ptr<Engine::Services::ExceptionLog::IExceptionLogService> exceptionLogService)
    : _blobService(std::move(blobService))
    , _exceptionLogService(std::move(exceptionLogService))
    , _blobUploadIdentityManager(std::move(blobUploadIdentityManager))
    , _cacheCleaner(std::move(cacheCleaner))
    , _httpClientProvider(std::move(httpClientProvider))
{
    using Lumivast::Common::SimpleContracts;
    // The checks read the members because the parameters have already been moved from. They follow
    // parameter order, not member order: if cacheCleaner and blobService are both null, the
    // exception names cacheCleaner.
    SimpleContracts::RequiresNotNull(_httpClientProvider, QStringLiteral("httpClientProvider"));
    SimpleContracts::RequiresNotNull(_blobUploadIdentityManager, QStringLiteral("blobUploadIdentityManager"));
    SimpleContracts::RequiresNotNull(_cacheCleaner, QStringLiteral("cacheCleaner"));
    SimpleContracts::RequiresNotNull(_blobService, QStringLiteral("blobService"));
    SimpleContracts::RequiresNotNull(_exceptionLogService, QStringLiteral("exceptionLogService"));
}

SyncChainPtr OstrelChainBuilder::BuildSynchronizationSteps(
    const Engine::SynchronizationSettings& settings, Engine::Services::Synchronization::SynchronizationContextPtr context,
    std::shared_ptr<Lumivast::Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
    std::optional<std::type_index> repairSyncType)
{
    // The services go in a different order here than in the constructor. The members are const, so
    // they cannot be moved out and remain for the next run. repairSyncType is passed on unchanged.
    return SyncChainBuilder::BuildDefaultSteps(settings, std::move(context), std::move(connection), repairSyncType,
                                               _blobService, _exceptionLogService, _cacheCleaner,
                                               _blobUploadIdentityManager);
}

QString OstrelChainBuilder::GetDescriptionForStep(std::int32_t step) const
{
    // Any number without its own text, such as 2 or -1, gets the general one instead of an error,
    // so further steps need no change here.
    switch (step) {
    case 0:
        return QStringLiteral("Tabellen werden synchronisiert");
    case 1:
        return QStringLiteral("Blobs werden synchronisiert");
    default:
        return QStringLiteral("Syncronisation wird durchgeführt");
    }
}

SyncChainPtr OstrelChainBuilder::BuildEntitySynchronization(const Engine::SynchronizationSettings& settings,
                                                            Engine::Services::Synchronization::SynchronizationContextPtr context)
{
    // Static, so it uses none of the stored services and can be called without a builder object.
    return SyncChainBuilder::BuildEntitySynchronization(settings, std::move(context));
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync
