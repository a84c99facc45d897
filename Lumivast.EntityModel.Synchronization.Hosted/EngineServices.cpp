/*
 * Builds the whole engine object graph in one constructor. The inputs are checked first, then each
 * service is created from those already stored in members, and application factories are called in
 * between with the half-built root. The order of statements is therefore the dependency order:
 * moving one up can hand a null pointer to a constructor or a factory. Services share their
 * collaborators through shared pointers, with the user service and the HTTP client provider
 * feeding most of the later stages.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/EngineServices.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Auth/HostedAuthenticationMessenger.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Login/HostedLoginService.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Status/HostedStatusService.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/HostedSynchronizationService.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/User/HostedUserService.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/RefreshTokenRefreshStrategy.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/LoginIdentificationFactory.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobUploadIdentityManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/Crc32BlobHashFunction.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/AppSchemaManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DatabaseService.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/ExceptionLogService.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/LogManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingsService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppVersionService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncChainBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationConstants.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationLock.h"

namespace Lumivast::EntityModel::Synchronization::Hosted {

namespace {

// Returns the checked value so that a factory's result can be tested and assigned in one
// expression; a null result throws before the member is set.
template <typename T>
T Required(T value, const char* name)
{
    Common::SimpleContracts::RequiresNotNull(value, QString::fromLatin1(name));
    return value;
}

// The checks run in order, so with several inputs missing the first one listed here is named.
// AppSchemaManager and TokenProtection are left out because their absence selects a default. For
// AppEntityDefinition this tests only that a factory was given; what it returns is checked when it
// is called.
EngineInputs Checked(EngineInputs inputs)
{
    Required(inputs.Configuration, "Configuration");
    Required(inputs.AppEntityDefinition, "AppEntityDefinition");
    Required(inputs.DatabasePathService, "DatabasePathService");
    Required(inputs.BlobPathService, "BlobPathService");
    Required(inputs.CacheCleaner, "CacheCleaner");
    Required(inputs.DeviceInfoProvider, "DeviceInfoProvider");
    Required(inputs.EventAggregator, "EventAggregator");
    return inputs;
}

} // namespace

// The overrides are needed only during construction and are not stored. Factories receive this
// object before it is complete, and getters for services not yet made return null pointers. If a
// later step throws, the members made so far are released and the object never exists, so a
// reference kept by a factory would dangle.
EngineServices::EngineServices(EngineInputs inputs, EngineOverrides overrides)
    : _inputs(Checked(std::move(inputs)))
{
    using namespace Services;
    // Refers to the stored member, because the inputs parameter has already been moved from.
    const auto& ea = _inputs.EventAggregator;

    // The HTTP stack: token refresh, then the shared client's provider.
    _refreshStrategy = HttpTools::RefreshStrategies::RefreshTokenRefreshStrategy::Default();
    _refreshingDelegatingDataProvider =
        std::make_shared<HttpTools::RefreshingDelegatingDataProvider>(_inputs.Configuration, _refreshStrategy);
    _refreshingDelegatingHandler = std::make_shared<HttpTools::RefreshingDelegatingHandler>(_refreshingDelegatingDataProvider);
    // Made ahead of the other settings services because the HTTP client provider takes it.
    _appVersionService = std::make_shared<Settings::AppVersionService>();
    _httpClientProvider = std::make_shared<ClientProvider::HttpClientProvider>(
        _inputs.Configuration, _refreshingDelegatingDataProvider, _refreshingDelegatingHandler, _appVersionService);

    // The application's record types, whose adapters use the client of that provider.
    _appEntityDefinition = Required(_inputs.AppEntityDefinition(*this), "AppEntityDefinition");
    // A supplied factory can already read the entity definitions from this object, but not the
    // database service, which is created from this schema manager further down.
    _appSchemaManager = _inputs.AppSchemaManager ? Required(_inputs.AppSchemaManager(*this), "AppSchemaManager")
                                                 : std::make_shared<Database::AppSchemaManager>(_appEntityDefinition);

    // Databases, row states and the gate.
    _statusConstraintsCollection = Synchronization::SynchronizationConstants::StatusConstraintsCollection();
    _databaseService = std::make_shared<Database::DatabaseService>(_inputs.DatabasePathService, _statusConstraintsCollection,
                                                                   _appEntityDefinition, _appSchemaManager);
    _synchronizationLock = std::make_shared<Synchronization::SynchronizationLock>();

    // The signed-in user, sign-in, status and settings.
    _userService = std::make_shared<HostedUserService>(_databaseService, ea, _inputs.TokenProtection);
    auto messenger = std::make_shared<HostedAuthenticationMessenger>(_refreshingDelegatingDataProvider, _userService, ea);
    // Stored before the local is moved into the login service below, which empties it. Both then
    // share one messenger, so a sign-in and the announced events act on the same object.
    _authenticationMessenger = messenger;
    _loginIdentificationFactory = std::make_shared<Models::Login::LoginIdentificationFactory>();
    _loginService = std::make_shared<HostedLoginService>(_httpClientProvider, ea, _inputs.Configuration, _userService,
                                                         _loginIdentificationFactory, std::move(messenger));
    _statusService = std::make_shared<HostedStatusService>(ea);
    _appSettingsService = std::make_shared<Settings::AppSettingsService>(_userService);

    // Blobs and logs.
    _blobHashFunction = std::make_shared<BlobServices::Crc32BlobHashFunction>();
    // This and the two log services take the user service, so they cannot move above its creation.
    _blobUploadIdentityManager = std::make_shared<BlobServices::BlobUploadIdentityManager>(_userService);
    _logManager = std::make_shared<ExceptionLog::LogManager>(_userService);
    _exceptionLogService = std::make_shared<ExceptionLog::ExceptionLogService>(_inputs.DeviceInfoProvider, _userService);
    // One object fills two roles, blob loader and blob service, and is kept in a local so both
    // members can be set from it.
    auto engineBlobService = std::make_shared<BlobServices::BlobService>(
        _httpClientProvider, _userService, _inputs.Configuration, _inputs.BlobPathService, _blobUploadIdentityManager);
    _blobLoaderService = engineBlobService;
    // The default is set before the override runs, so an override's factory can call BlobService()
    // and wrap the engine's own service. Afterwards only this member is replaced; the loader above
    // keeps the engine's object.
    _blobService = engineBlobService;
    if (overrides.BlobService)
        _blobService = Required(overrides.BlobService(*this), "IBlobService");

    // The run: chain builder, then the service that uses it.
    if (overrides.SyncChainBuilder)
        _syncChainBuilder = Required(overrides.SyncChainBuilder(*this), "ISyncChainBuilder");
    else
        _syncChainBuilder = std::make_shared<Synchronization::SyncChainBuilder>(
            _blobService, _exceptionLogService, _inputs.CacheCleaner, _httpClientProvider, _blobUploadIdentityManager);
    // Comes last because it takes the finished chain builder, which by now holds the final blob
    // service if it is the engine's default one.
    _synchronizationService = std::make_shared<HostedSynchronizationService>(
        _userService, _databaseService, _syncChainBuilder, _appEntityDefinition, _statusConstraintsCollection,
        _synchronizationLock, ea, _httpClientProvider, _appSettingsService);
}

// Members are released in reverse order of declaration, so the synchronization service goes first
// and the inputs last. A service that is also held elsewhere outlives this object.
EngineServices::~EngineServices() = default;

} // namespace Lumivast::EntityModel::Synchronization::Hosted
