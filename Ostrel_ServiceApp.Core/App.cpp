/*
 * Composes the application by hand: it collects the platform's services, builds the engine around
 * the application's own entity, schema, sync and blob parts, then creates the domain services,
 * pages and logging in dependency order. Construction does all of this wiring; `Start` afterwards
 * loads the resources, sets up the entities and shows the login page. The long-lived view models
 * are made on first request and then kept, so pages opened later find the same state. The
 * callbacks given to the engine, the pages and the start-up capture `this`, so the object must
 * outlive their use.
 */
#include "Ostrel_ServiceApp.Core/App.h"

#include "Lumivast.Common/Debugging/Log/MultiLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/ClientProvider/EngineClientAdapter.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/StructuredLogTarget.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Auth/HostedAuthenticationMessenger.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/DashboardViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistProgressViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldDetailViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldInfoViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldSelectionViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/UseCases/MouldUseCases.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ChecklistImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Error/Presentation/ErrorPopupViewModel.h"
#include "Ostrel_ServiceApp.Core/Login/Presentation/LoginViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/QAConfig.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/AuthService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistImageService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/OstrelBlobService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/PdfService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelChainBuilder.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/UiDispatcher.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ApiService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ErosionLabelService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/LayerService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/MeasurementService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/MouldService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/PressureService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ServiceGroupService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/SharedPreferencesStore.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/SparepartService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/TranslationService.h"
#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/Brushes.h"
#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/Colors.h"

#include <QCoreApplication>

namespace Ostrel_ServiceApp::Core {

using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::Debugging::Severity;
using Lumivast::Common::Extensions::TaskExtensions;
using Lumivast::Common::SimpleContracts;
namespace Hosted = Lumivast::EntityModel::Synchronization::Hosted;
using namespace Shared::Services;

namespace {

// The photo picker of a platform that has none: every capture finds no photo.
class NoMediaPicker final : public IMediaPicker
{
public:
    QCoro::Task<std::optional<QString>> CapturePhotoAsync() override { co_return std::nullopt; }
};

// Lets the platform fill an empty service set and checks the required entries by name before
// `RegisterTypes` hands them on. MediaPicker and LoadApplicationResources are not checked because
// both are optional: `GetChecklistImageViewModel` puts a substitute in for the first and
// `InitializeComponent` skips the second. A new required service needs a check here as well.
PlatformServices Registered(IPlatformInitializer& initializer)
{
    PlatformServices platform;
    initializer.RegisterTypes(platform);
    SimpleContracts::RequiresNotNull(platform.DatabasePathService, QStringLiteral("DatabasePathService"));
    SimpleContracts::RequiresNotNull(platform.BlobPathService, QStringLiteral("BlobPathService"));
    SimpleContracts::RequiresNotNull(platform.OstrelBlobPathService, QStringLiteral("OstrelBlobPathService"));
    SimpleContracts::RequiresNotNull(platform.PdfPathService, QStringLiteral("PdfPathService"));
    SimpleContracts::RequiresNotNull(platform.DeviceInfoProvider, QStringLiteral("DeviceInfoProvider"));
    SimpleContracts::RequiresNotNull(platform.CacheCleaner, QStringLiteral("CacheCleaner"));
    SimpleContracts::RequiresNotNull(platform.ToastService, QStringLiteral("ToastService"));
    SimpleContracts::RequiresNotNull(platform.FileService, QStringLiteral("FileService"));
    SimpleContracts::RequiresNotNull(platform.CrashReporter, QStringLiteral("CrashReporter"));
    SimpleContracts::RequiresNotNull(platform.SecretStore, QStringLiteral("SecretStore"));
    SimpleContracts::RequiresNotNull(platform.Connectivity, QStringLiteral("Connectivity"));
    SimpleContracts::RequiresNotNull(platform.PageHost, QStringLiteral("PageHost"));
    return platform;
}

} // namespace

QUrl App::PageUrl(const QString& relativePath)
{
    return QUrl(QStringLiteral("qrc:/Ostrel_ServiceApp/Core/") + relativePath);
}

// Only the collected services are kept, not the initializer. The overrides have to be stored
// before `RegisterTypes` runs, since it asks them for a configuration, an API service and whether
// to start the gate feed.
App::App(std::shared_ptr<IPlatformInitializer> platformInitializer, AppOverrides overrides)
    : _overrides(std::move(overrides))
    , _platform(Registered(*SimpleContracts::NotNull(std::move(platformInitializer))))
    , _eventAggregator(std::make_shared<Lumivast::Framework::Events::EventAggregator>())
{
    // The engine's version service reads it from the application object.
    QCoreApplication::setApplicationVersion(Version());
    RegisterTypes();
}

QString App::Version()
{
    return QStringLiteral(OSTREL_SERVICE_APP_VERSION);
}

// The body runs before any member is destroyed, so what the navigator lets go of here can still
// use the engine and the services.
App::~App()
{
    _navigator->Clear();
}

// Called anew for the engine, the API service, the authentication service and each blob service.
// By default every call makes its own QAConfig, so a change to one object does not reach the
// others; an override decides for itself whether it returns new or shared objects.
Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr App::NewConfiguration() const
{
    if (_overrides.Configuration)
        return _overrides.Configuration();
    return std::make_shared<Shared::Configuration::QAConfig>();
}

// The order of the steps is the order of dependencies. The members are read at the moment a
// constructor is called, so a service made above one it needs would be handed a null pointer. The
// lambdas differ: they read the members through `this` when they run.
void App::RegisterTypes()
{
    // 1. Navigation by page name; the pages follow at 33.-38.
    _pages = std::make_shared<Shared::Navigation::PageRegistry>();
    _navigator = std::make_shared<Shared::Navigation::Navigator>(_pages, _platform.PageHost);

    // 2. OstrelHttpClientProvider: registered before the engine's, but the engine's provider is
    //    the one in force (see the class comment); nothing is made for it.

    // 3.-10. The engine with the application's entity definitions and schema (3., 4.), its own
    //    configuration (5.), the application's chain builder (7.) and blob service (8.).
    Hosted::EngineInputs inputs;
    inputs.Configuration = NewConfiguration();
    // The callbacks take the engine as a parameter because `_engine` is assigned only after the
    // EngineServices constructor has returned; a callback run during that construction would find
    // the member null. The definition is also kept in a member, as the schema manager and
    // `OnInitialized` work on the same object.
    inputs.AppEntityDefinition = [this](const Hosted::EngineServices& engine) {
        _appEntityDefinition = std::make_shared<Shared::Services::Sync::AppEntityDefinition>(
            std::make_shared<Hosted::EngineClientAdapter>(engine.HttpClientProvider()));
        return _appEntityDefinition;
    };
    // Reads `_appEntityDefinition` when it runs, so the engine has to ask for the entity
    // definition first; otherwise the schema manager would be made with a null one.
    inputs.AppSchemaManager = [this](const Hosted::EngineServices&) {
        _appSchemaManager = std::make_shared<Shared::Services::Sync::OstrelAppSchemaManager>(_appEntityDefinition);
        return _appSchemaManager;
    };
    inputs.DatabasePathService = _platform.DatabasePathService;
    inputs.BlobPathService = _platform.BlobPathService;
    inputs.CacheCleaner = _platform.CacheCleaner;
    inputs.DeviceInfoProvider = _platform.DeviceInfoProvider;
    inputs.EventAggregator = _eventAggregator;
    Hosted::EngineOverrides engineOverrides;
    engineOverrides.SyncChainBuilder = [this](const Hosted::EngineServices& engine) {
        return std::make_shared<Shared::Services::Sync::OstrelChainBuilder>(
            engine.HttpClientProvider(), engine.BlobUploadIdentityManager(), _platform.CacheCleaner, engine.BlobService(),
            engine.ExceptionLogService());
    };
    engineOverrides.BlobService = [this](const Hosted::EngineServices& engine) { return NewOstrelBlobService(engine); };
    _engine = std::make_unique<Hosted::EngineServices>(std::move(inputs), std::move(engineOverrides));

    // 9. A second, separate OstrelBlobService; 10. the engine's CRC-32 hash stays.
    _ostrelBlobService = NewOstrelBlobService(*_engine);

    // 11. The API service.
    _apiService = _overrides.ApiService ? _overrides.ApiService()
                                        : std::make_shared<Shared::Services::ApiService>(NewConfiguration(), _engine->HttpClientProvider());

    // 12. The gate feed, started without waiting.
    _gateFeed = std::make_shared<SynchronizationGateFeed>(_engine->SynchronizationLock(), _apiService, _platform.Connectivity);
    if (_overrides.StartGateFeed)
        TaskExtensions::FireAndForget([this] { return RegisterSynchronizationLock(); }, QStringLiteral("RegisterTypes"));

    // 13.-26. The domain services.
    const auto& users = _engine->UserService();
    _uiDispatcher = std::make_shared<Shared::Services::UiDispatcher>();
    // The messenger is narrowed to the hosted type with a checked cast. For another kind of
    // messenger the cast gives an empty pointer, and that is what AuthService would receive.
    _authService = std::make_shared<Shared::Services::AuthService>(
        NewConfiguration(), _engine->HttpClientProvider(), _engine->LoginIdentificationFactory(),
        std::dynamic_pointer_cast<Hosted::HostedAuthenticationMessenger>(_engine->AuthenticationMessenger()), _apiService,
        users, _eventAggregator);
    _translationService = std::make_shared<Shared::Services::TranslationService>(users);
    _mapperService = std::make_shared<Shared::Services::Mapping::MapperService>(_translationService);
    _mouldService = std::make_shared<Shared::Services::MouldService>(users);
    _mouldUseCases = std::make_shared<Dashboard::Presentation::UseCases::MouldUseCases>(
        _mouldService, _mapperService, _eventAggregator, _platform.ToastService);
    _checklistService = std::make_shared<Shared::Services::ChecklistService>(users, _translationService);
    _checklistImageService = std::make_shared<Shared::Services::ChecklistImageService>(
        users, _engine->BlobService(), _ostrelBlobService, _platform.BlobPathService, _platform.OstrelBlobPathService,
        _engine->BlobHashFunction(), _platform.CrashReporter);
    _measurementService = std::make_shared<Shared::Services::MeasurementService>(users);
    _sparepartService = std::make_shared<Shared::Services::SparepartService>(users);
    _erosionLabelService = std::make_shared<Shared::Services::ErosionLabelService>(users);
    _layerService = std::make_shared<Shared::Services::LayerService>(users);
    _pressureService = std::make_shared<Shared::Services::PressureService>(users);
    // Two providers over the same services: `_checklistProvider` serves the photo and progress
    // view models, `_pdfChecklistProvider` the PDF service, so what a provider keeps for itself is
    // not shared between the screens and the PDF.
    _checklistProvider = NewChecklistProvider();
    _pdfChecklistProvider = NewChecklistProvider();
    _pdfService = std::make_shared<Shared::Services::PdfService>(_pdfChecklistProvider, _platform.CrashReporter);

    // 27.-32. The long-lived view models, each made when first asked for: 27.
    //     GetMouldSelectionViewModel, 28. GetSyncViewModel, 29. GetMouldDetailViewModel, 30.
    //     GetMouldInfoViewModel, 31. GetChecklistProgressViewModel, 32. GetChecklistImageViewModel.

    // 33.-38. The pages.
    RegisterPages();

    // 39. The media picker belongs to the pages (a QML file dialog).
    // 40., 41.
    _serviceGroupsService = std::make_shared<Shared::Services::ServiceGroupService>(users, _translationService);
    _sharedPreferencesStore = std::make_shared<Shared::Services::SharedPreferencesStore>(_platform.SecretStore);

    // 42.-44.
    RegisterExceptionLogService();
}

// Made on the first call and then kept, so the sync page and every dashboard get the same object.
// The reference returned is to the member and stays valid as long as the App does.
const std::shared_ptr<Core::Sync::Presentation::SyncViewModel>& App::GetSyncViewModel()
{
    if (!_syncViewModel)
        _syncViewModel = std::make_shared<Core::Sync::Presentation::SyncViewModel>(
            _navigator, _engine->UserService(), _mapperService, _eventAggregator, _engine->SynchronizationService(),
            _engine->SynchronizationLock(), _uiDispatcher);
    return _syncViewModel;
}

const std::shared_ptr<Dashboard::Presentation::MouldSelectionViewModel>& App::GetMouldSelectionViewModel()
{
    // The service-group service is made after the view models (40.); it exists once
    // RegisterTypes has ended, which is before anybody asks for the mould list.
    if (!_mouldSelectionViewModel)
        _mouldSelectionViewModel = std::make_shared<Dashboard::Presentation::MouldSelectionViewModel>(
            _navigator, _engine->UserService(), _mapperService, _eventAggregator, _mouldUseCases, _translationService,
            _serviceGroupsService, _sparepartService, _uiDispatcher, _platform.ToastService, _platform.CrashReporter);
    return _mouldSelectionViewModel;
}

const std::shared_ptr<Dashboard::Presentation::MouldDetailViewModel>& App::GetMouldDetailViewModel()
{
    if (!_mouldDetailViewModel) {
        _mouldDetailViewModel = std::make_shared<Dashboard::Presentation::MouldDetailViewModel>(
            _navigator, _engine->UserService(), _mapperService, _eventAggregator);
        // Inside the guard, so the two view models are joined once; the call makes the info view
        // model if nobody has asked for it yet.
        _mouldDetailViewModel->SetMouldInfo(GetMouldInfoViewModel());
    }
    return _mouldDetailViewModel;
}

const std::shared_ptr<Core::Checklist::Presentation::Image::ChecklistImageViewModel>& App::GetChecklistImageViewModel()
{
    // Without a platform picker a NoMediaPicker takes its place, so the view model gets a picker
    // in either case and a capture simply yields no photo.
    if (!_checklistImageViewModel)
        _checklistImageViewModel = Core::Checklist::Presentation::Image::ChecklistImageViewModel::Create(
            _navigator, _engine->UserService(), _mapperService, _eventAggregator, _checklistProvider,
            _platform.MediaPicker ? _platform.MediaPicker : std::make_shared<NoMediaPicker>(), _platform.CrashReporter,
            _uiDispatcher, _platform.ToastService);
    return _checklistImageViewModel;
}

const std::shared_ptr<Dashboard::Presentation::MouldInfoViewModel>& App::GetMouldInfoViewModel()
{
    if (!_mouldInfoViewModel)
        _mouldInfoViewModel = std::make_shared<Dashboard::Presentation::MouldInfoViewModel>(
            _navigator, _engine->UserService(), _mapperService, _eventAggregator, _mouldUseCases,
            _platform.PdfPathService, _pdfService, _platform.ToastService);
    return _mouldInfoViewModel;
}

const std::shared_ptr<Checklist::Presentation::ChecklistProgressViewModel>& App::GetChecklistProgressViewModel()
{
    if (!_checklistProgressViewModel)
        _checklistProgressViewModel = std::make_shared<Checklist::Presentation::ChecklistProgressViewModel>(
            _navigator, _engine->UserService(), _mapperService, _eventAggregator, _checklistProvider,
            _platform.ToastService);
    return _checklistProgressViewModel;
}

// Takes the engine as a parameter, not from `_engine`, because the engine's override callback also
// calls this, possibly before the member is set. Each call returns a separate service with a
// configuration obtained anew.
std::shared_ptr<Shared::Services::OstrelBlobService> App::NewOstrelBlobService(const Hosted::EngineServices& engine) const
{
    return std::make_shared<Shared::Services::OstrelBlobService>(engine.HttpClientProvider(), engine.UserService(),
                                                                 NewConfiguration(), _platform.BlobPathService,
                                                                 engine.BlobUploadIdentityManager(), _platform.CrashReporter);
}

// All eight services must exist before the call; the pointers are read here, once, so a provider
// made too early would get null ones.
std::shared_ptr<Shared::Services::ChecklistProvider> App::NewChecklistProvider() const
{
    return std::make_shared<Shared::Services::ChecklistProvider>(_checklistService, _mapperService, _checklistImageService,
                                                                 _sparepartService, _erosionLabelService,
                                                                 _measurementService, _layerService, _pressureService);
}

// The factories are passed on uncalled, which is why they may use the lazy getters. Whether a
// factory makes or fetches decides how long the state lives: login, dashboard and error popup get
// a new object per run, the sync and photo pages the kept one.
void App::RegisterPages()
{
    // 33. "NavigationPage": the window's page stack itself (Main.qml).
    _pages->Register(QStringLiteral("LoginPage"), {PageUrl(QStringLiteral("Login/Presentation/LoginPage.qml")), [this] {
        return std::make_shared<Core::Login::Presentation::LoginViewModel>(
            _navigator, _engine->UserService(), _mapperService, _eventAggregator, _authService, _translationService,
            _sharedPreferencesStore, _uiDispatcher);
    }});
    // The conversion to QObject shares ownership with the member, so closing the page does not
    // destroy the view model.
    _pages->Register(QStringLiteral("SyncPage"), {PageUrl(QStringLiteral("Sync/Presentation/SyncPage.qml")),
                                                  [this] { return std::shared_ptr<QObject>(GetSyncViewModel()); }});
    _pages->Register(QStringLiteral("DashboardPage"),
                     {PageUrl(QStringLiteral("Dashboard/Presentation/DashboardPage.qml")), [this] {
                          // The dashboard is new per run, but its parts come from the getters: the
                          // first run makes those not yet there, later runs find the mould
                          // selection and detail as they were left.
                          auto dashboard = std::make_shared<Core::Dashboard::Presentation::DashboardViewModel>(
                              _navigator, _engine->UserService(), _mapperService, _eventAggregator,
                              _engine->LoginService(), GetMouldSelectionViewModel(), GetMouldDetailViewModel(),
                              GetSyncViewModel());
                          dashboard->SetChecklistProgress(GetChecklistProgressViewModel());
                          dashboard->SetChecklistImage(GetChecklistImageViewModel());
                          return dashboard;
                      }});
    _pages->Register(QStringLiteral("ErrorPopup"),
                     {PageUrl(QStringLiteral("Error/Presentation/ErrorPopup.qml")),
                      [this] { return std::make_shared<Core::Error::Presentation::ErrorPopupViewModel>(_navigator); },
                      Shared::Navigation::PageKind::Popup});
    // 38. The photo page over the current screen, with the one photo view model.
    _pages->Register(QString::fromLatin1(Core::Checklist::Presentation::Image::ChecklistImageViewModel::PageName),
                     {PageUrl(QStringLiteral("Checklist/Presentation/Image/ChecklistImagePage.qml")),
                      [this] { return std::shared_ptr<QObject>(GetChecklistImageViewModel()); },
                      Shared::Navigation::PageKind::Popup});
}

QCoro::Task<> App::RegisterSynchronizationLock()
{
    // The task is a named local, so it lives in the coroutine frame until the await is over.
    auto start = _gateFeed->StartAsync();
    co_await start;
}

// The last step of `RegisterTypes`. Target and verbosity are shared by the process; messages
// logged while the services were being built went to the target in force before.
void App::RegisterExceptionLogService()
{
    // The log services themselves are the engine's LogManager and ExceptionLogService.
    Logger::SetTarget(std::make_shared<Lumivast::Common::Debugging::Log::MultiLogTarget>(
        std::make_shared<Lumivast::EntityModel::Synchronization::Services::ExceptionLog::StructuredLogTarget>()));
    Logger::Verbosity = Severity::Trace;
}

// Builds one map of names to colours for `InitializeComponent`. A colour key "Accent", for
// example, gives the entry "Accent" and, if a brush "AccentBrush" exists, a second entry with that
// brush's colour, not the brush itself.
QVariantMap App::ApplicationResources()
{
    using Shared::Styles::Colors::Brushes;
    using Shared::Styles::Colors::Colors;
    QVariantMap resources;
    const QStringList keys = Colors::Keys();
    for (const QString& key : keys)
        resources.insert(key, *Colors::Find(key));
    // A second pass, so that the brush wins should a colour key equal a brush key: `insert`
    // replaces the existing value.
    for (const QString& key : keys) {
        const QString brushKey = key + QStringLiteral("Brush");
        if (const auto brush = Brushes::Find(brushKey))
            resources.insert(brushKey, brush->color());
    }
    return resources;
}

void App::InitializeComponent()
{
    if (_platform.LoadApplicationResources)
        _platform.LoadApplicationResources(ApplicationResources());
}

// The order matters: the colours are handed over before the first page is requested, and the
// entities are set up before its view model can ask for data. An exception from one step skips the
// rest and is handled in `Start`.
QCoro::Task<> App::OnInitialized()
{
    InitializeComponent();
    // `_appEntityDefinition` is set by the callback given to the engine, not by `RegisterTypes`
    // itself, so the engine must have run that callback by now.
    _appEntityDefinition->SetupEntities();
    auto navigation = _navigator->NavigateAsync(QStringLiteral("LoginPage"));
    const Shared::Navigation::NavigationResult result = co_await navigation;
    // A navigation that fails with a result instead of an exception is reported here; the start
    // then still ends normally.
    if (!result.Success)
        _platform.CrashReporter->CaptureMessage(QStringLiteral("The first page could not be shown: %1").arg(result.Error),
                                                Severity::Error);
}

// Runs the initialisation in the background. An exception is reported and goes no further, so
// `finished` is called after success and failure alike: it signals the end of the start, not its
// success. The lambda is itself a coroutine and holds `this` and `finished` as captures, so the
// lambda object has to stay alive until the task ends.
void App::Start(std::function<void()> finished)
{
    TaskExtensions::FireAndForget([this, finished = std::move(finished)]() -> QCoro::Task<> {
        try {
            auto initialization = OnInitialized();
            co_await initialization;
        } catch (...) {
            _platform.CrashReporter->CaptureException(std::current_exception());
        }
        if (finished)
            finished();
    });
}

} // namespace Ostrel_ServiceApp::Core
