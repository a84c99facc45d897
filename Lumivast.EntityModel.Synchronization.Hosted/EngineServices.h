#pragma once

#include "Lumivast.EntityModel.Synchronization.Hosted/EngineInputs.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/EngineOverrides.h"
#include "Lumivast.EntityModel.Synchronization/Auth/AuthenticationMessenger.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/IRefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/IRefreshStrategy.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingHandler.h"
#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraintsCollection.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/ILoginIdentificationFactory.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobUploadIdentityManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/IDatabaseService.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/IExceptionLogService.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/ILogManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/Login/ILoginService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/IAppSettingsService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/IAppVersionService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Status/IStatusService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationLock.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationService.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"
#include "Lumivast.BlobStorage/Hashing/IBlobHashFunction.h"
#include "Lumivast.MediaViewer.Core/Services/BlobLoader/IBlobLoaderService.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! The engine's composition root: it owns one instance of each engine service, built once at
//! start-up from the application's inputs, and hands them out by interface.
//!
//! Which object serves which interface:
//! 1. IRefreshStrategy: the instance RefreshTokenRefreshStrategy::Default() gives.
//! 2. IRefreshingDelegatingDataProvider: RefreshingDelegatingDataProvider.
//! 3. RefreshingDelegatingHandler: the engine's token handler.
//! 4. IHttpClientProvider: the engine's HttpClientProvider. It is the provider in force; the
//!    application has none of its own (every component that talks to the server takes its
//!    client from this one).
//! 5. IDatabaseService: DatabaseService.
//! 6. ISynchronizableStatusConstraintsCollection: the collection of SynchronizationConstants.
//! 7. ISynchronizationLock: SynchronizationLock (closed until the application reports that
//!    synchronising is allowed).
//! 8. ISyncChainBuilder: the override's builder, else SyncChainBuilder.
//! 9. ISynchronizationService: HostedSynchronizationService over that chain builder.
//! 10. AuthenticationMessenger: HostedAuthenticationMessenger.
//! 11. ILoginIdentificationFactory: LoginIdentificationFactory.
//! 12. ILoginService: HostedLoginService.
//! 13. IUserService: HostedUserService.
//! 14. IStatusService: HostedStatusService.
//! 15. IAppSettingsService: AppSettingsService.
//! 16. IAppVersionService: AppVersionService.
//! 17. IBlobLoaderService: the engine's BlobService.
//! 18. IBlobService: the override's blob service, else that same engine BlobService.
//! 19. IBlobHashFunction: Crc32BlobHashFunction.
//! 20. IBlobUploadIdentityManager: BlobUploadIdentityManager.
//! 21. ILogManager: LogManager.
//! 22. IExceptionLogService: ExceptionLogService.
//!
//! The services are made in dependency order, so a factory finds everything it may need: the
//! HTTP stack comes first, then the application's entity definitions, then the databases, the user, settings and version services, the upload
//! queue, the log services and the engine's BlobService come before the blob override, which
//! comes before the chain builder, which comes before the synchronization service. Built and
//! used on the orchestration thread; it must outlive every run.
class EngineServices
{
public:
    //! ArgumentNullException naming the first missing required input.
    explicit EngineServices(EngineInputs inputs, EngineOverrides overrides = {});
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;
    ~EngineServices();

    [[nodiscard]] const EngineInputs& Inputs() const noexcept { return _inputs; }

    [[nodiscard]] const HttpTools::RefreshStrategies::IRefreshStrategyPtr& RefreshStrategy() const noexcept { return _refreshStrategy; }
    [[nodiscard]] const HttpTools::IRefreshingDelegatingDataProviderPtr& RefreshingDelegatingDataProvider() const noexcept
    {
        return _refreshingDelegatingDataProvider;
    }
    [[nodiscard]] const HttpTools::RefreshingDelegatingHandlerPtr& RefreshingDelegatingHandler() const noexcept
    {
        return _refreshingDelegatingHandler;
    }
    [[nodiscard]] const Services::ClientProvider::IHttpClientProviderPtr& HttpClientProvider() const noexcept
    {
        return _httpClientProvider;
    }
    //! The application's entity definitions, made by its factory after the HTTP stack.
    [[nodiscard]] const std::shared_ptr<BaseAppEntityDefinition>& AppEntityDefinition() const noexcept
    {
        return _appEntityDefinition;
    }
    [[nodiscard]] const std::shared_ptr<Services::Database::IAppSchemaManager>& AppSchemaManager() const noexcept
    {
        return _appSchemaManager;
    }
    [[nodiscard]] const std::shared_ptr<Services::Database::IDatabaseService>& DatabaseService() const noexcept
    {
        return _databaseService;
    }
    [[nodiscard]] const std::shared_ptr<ISynchronizableStatusConstraintsCollection>& StatusConstraintsCollection() const noexcept
    {
        return _statusConstraintsCollection;
    }
    [[nodiscard]] const std::shared_ptr<Services::Synchronization::ISynchronizationLock>& SynchronizationLock() const noexcept
    {
        return _synchronizationLock;
    }
    [[nodiscard]] const Services::Synchronization::ISyncChainBuilderPtr& SyncChainBuilder() const noexcept
    {
        return _syncChainBuilder;
    }
    [[nodiscard]] const Services::Synchronization::ISynchronizationServicePtr& SynchronizationService() const noexcept
    {
        return _synchronizationService;
    }
    [[nodiscard]] const std::shared_ptr<Auth::AuthenticationMessenger>& AuthenticationMessenger() const noexcept
    {
        return _authenticationMessenger;
    }
    [[nodiscard]] const Models::Login::ILoginIdentificationFactoryPtr& LoginIdentificationFactory() const noexcept
    {
        return _loginIdentificationFactory;
    }
    [[nodiscard]] const Services::Login::ILoginServicePtr& LoginService() const noexcept { return _loginService; }
    [[nodiscard]] const Services::User::IUserServicePtr& UserService() const noexcept { return _userService; }
    [[nodiscard]] const Services::Status::IStatusServicePtr& StatusService() const noexcept { return _statusService; }
    [[nodiscard]] const Services::Settings::IAppSettingsServicePtr& AppSettingsService() const noexcept
    {
        return _appSettingsService;
    }
    [[nodiscard]] const Services::Settings::IAppVersionServicePtr& AppVersionService() const noexcept
    {
        return _appVersionService;
    }
    [[nodiscard]] const std::shared_ptr<MediaViewer::Core::Services::BlobLoader::IBlobLoaderService>& BlobLoaderService() const noexcept
    {
        return _blobLoaderService;
    }
    [[nodiscard]] const Services::BlobServices::IBlobServicePtr& BlobService() const noexcept { return _blobService; }
    [[nodiscard]] const std::shared_ptr<BlobStorage::Hashing::IBlobHashFunction>& BlobHashFunction() const noexcept
    {
        return _blobHashFunction;
    }
    [[nodiscard]] const Services::BlobServices::IBlobUploadIdentityManagerPtr& BlobUploadIdentityManager() const noexcept
    {
        return _blobUploadIdentityManager;
    }
    [[nodiscard]] const std::shared_ptr<Services::ExceptionLog::ILogManager>& LogManager() const noexcept { return _logManager; }
    [[nodiscard]] const std::shared_ptr<Services::ExceptionLog::IExceptionLogService>& ExceptionLogService() const noexcept
    {
        return _exceptionLogService;
    }

private:
    const EngineInputs _inputs;

    HttpTools::RefreshStrategies::IRefreshStrategyPtr _refreshStrategy;
    HttpTools::IRefreshingDelegatingDataProviderPtr _refreshingDelegatingDataProvider;
    HttpTools::RefreshingDelegatingHandlerPtr _refreshingDelegatingHandler;
    Services::Settings::IAppVersionServicePtr _appVersionService;
    Services::ClientProvider::IHttpClientProviderPtr _httpClientProvider;
    std::shared_ptr<BaseAppEntityDefinition> _appEntityDefinition;
    std::shared_ptr<Services::Database::IAppSchemaManager> _appSchemaManager;
    std::shared_ptr<ISynchronizableStatusConstraintsCollection> _statusConstraintsCollection;
    std::shared_ptr<Services::Database::IDatabaseService> _databaseService;
    std::shared_ptr<Services::Synchronization::ISynchronizationLock> _synchronizationLock;
    Services::User::IUserServicePtr _userService;
    std::shared_ptr<Auth::AuthenticationMessenger> _authenticationMessenger;
    Models::Login::ILoginIdentificationFactoryPtr _loginIdentificationFactory;
    Services::Login::ILoginServicePtr _loginService;
    Services::Status::IStatusServicePtr _statusService;
    Services::Settings::IAppSettingsServicePtr _appSettingsService;
    std::shared_ptr<BlobStorage::Hashing::IBlobHashFunction> _blobHashFunction;
    Services::BlobServices::IBlobUploadIdentityManagerPtr _blobUploadIdentityManager;
    std::shared_ptr<Services::ExceptionLog::ILogManager> _logManager;
    std::shared_ptr<Services::ExceptionLog::IExceptionLogService> _exceptionLogService;
    std::shared_ptr<MediaViewer::Core::Services::BlobLoader::IBlobLoaderService> _blobLoaderService;
    Services::BlobServices::IBlobServicePtr _blobService;
    Services::Synchronization::ISyncChainBuilderPtr _syncChainBuilder;
    Services::Synchronization::ISynchronizationServicePtr _synchronizationService;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted
