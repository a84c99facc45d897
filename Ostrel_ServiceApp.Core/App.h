#pragma once

#include "Lumivast.EntityModel.Synchronization.Hosted/EngineServices.h"
#include "Lumivast.Framework/Events/EventAggregator.h"
#include "Ostrel_ServiceApp.Core/AppOverrides.h"
#include "Ostrel_ServiceApp.Core/IPlatformInitializer.h"
#include "Ostrel_ServiceApp.Core/PlatformServices.h"
#include "Ostrel_ServiceApp.Core/Shared/Navigation/Navigator.h"
#include "Ostrel_ServiceApp.Core/Shared/Navigation/PageRegistry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IApiService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IAuthService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistImageService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IOstrelBlobService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IPdfService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IUiDispatcher.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/IMapperService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IErosionLabelService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ILayerService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IMeasurementService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IMouldService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IPressureService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IServiceGroupsService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ISharedPreferencesStore.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ISparepartService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ITranslationService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/SynchronizationGateFeed.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/AppEntityDefinition.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelAppSchemaManager.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>

namespace Ostrel_ServiceApp::Core::Sync::Presentation {
class SyncViewModel;
}
namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {
class MouldDetailViewModel;
class MouldInfoViewModel;
class MouldSelectionViewModel;
}
namespace Ostrel_ServiceApp::Core::Checklist::Presentation {
class ChecklistProgressViewModel;
}
namespace Ostrel_ServiceApp::Core::Dashboard::Presentation::UseCases {
class IMouldUseCases;
}
namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image {
class ChecklistImageViewModel;
}
namespace Ostrel_ServiceApp::Core::Shared::Services {
class ChecklistProvider;
class OstrelBlobService;
}

namespace Ostrel_ServiceApp::Core {

//! The shared application class and the application's composition root. The constructor lets
//! the platform initialiser register the platform's services, then builds every service of the
//! application in the registration order (RegisterTypes), and owns them all for the life of the
//! process. What the object graph is, in that order:
//!
//!  1. navigation: the Navigator over the page registry and the platform's page host.
//!  2. OstrelHttpClientProvider is registered but never made: the engine's provider is the one in
//!     force (the application's would need the version service, which the engine makes later).
//!  3. AppEntityDefinition and 4. OstrelAppSchemaManager, made inside the engine's root (6) once
//!     the engine's HTTP client provider exists, whose one client their entity adapters use.
//!  5. IAppConfiguration is per consumer: every service that takes one gets a new QAConfig.
//!  6. the engine's services (EngineServices) with their defaults, except:
//!  7. ISyncChainBuilder: OstrelChainBuilder; 8. IBlobService: OstrelBlobService (both
//!     overrides of the engine's root, so the engine's run and the screens use them);
//!  9. IOstrelBlobService: a second, separate OstrelBlobService;
//! 10. IBlobHashFunction: Crc32BlobHashFunction, the engine's.
//! 11. IApiService: ApiService over its own configuration and the engine's HTTP client provider.
//! 12. the gate feed, started without waiting (a failure logged with the member "RegisterTypes").
//! 13.-26. the domain services, each one instance: AuthService (over the engine's messenger and
//!     login identities), MapperService, MouldService, TranslationService, MouldUseCases,
//!     ChecklistService, ChecklistProvider (the screens' instance), ChecklistImageService,
//!     MeasurementService, SparepartService, ErosionLabelService, LayerService, PressureService,
//!     PdfService (with a ChecklistProvider of its own). A service is made after those it takes
//!     (the translation service before the mapper, the result services before the provider).
//! 27.-32. the six long-lived view models, one instance each, made when first asked for
//!     (GetSyncViewModel, GetMouldSelectionViewModel, GetMouldDetailViewModel, ...).
//! 33.-38. the pages, keyed by page name: LoginPage, DashboardPage and ErrorPopup with a new
//!     view model per navigation, SyncPage with the one SyncViewModel.
//! 40. IServiceGroupsService: ServiceGroupService; 41. ISharedPreferencesStore:
//!     SharedPreferencesStore over the platform's credential store.
//! 42.-44. RegisterExceptionLogService: the engine's LogManager and ExceptionLogService, then the
//!     Logger's target and threshold.
//!
//! OnInitialized then loads the application resources, registers the synchronised entities and
//! navigates to "LoginPage". Built and used on the UI thread.
class App
{
public:
    //! The URL of a page of the core's QML module by its path below Ostrel_ServiceApp.Core/.
    [[nodiscard]] static QUrl PageUrl(const QString& relativePath);

    //! The application's version, the project's ("0.1.0"): what requests carry in front of the
    //! configuration's variant ("LV-Version: 0.1.0-dev") and the log rows as the app version.
    [[nodiscard]] static QString Version();

    //! Throws ArgumentNullException for a null initialiser or a platform service it left null.
    //! Makes `Version` the application's version first.
    explicit App(std::shared_ptr<IPlatformInitializer> platformInitializer, AppOverrides overrides = {});
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    //! Releases the shown pages' view models first (they hold the navigator).
    ~App();

    //! Loads the application resources, sets up the entities, then navigates to "LoginPage". A
    //! failure of the first two steps ends the task with it; a failed navigation is logged and
    //! reported to the crash reporter, and the task ends normally.
    [[nodiscard]] QCoro::Task<> OnInitialized();
    //! Starts OnInitialized without waiting; its failure is logged and reported to the crash
    //! reporter. `finished` (optional) runs once it has ended, either way.
    void Start(std::function<void()> finished = {});

    //! Subscribes the gate feed and probes once (started by RegisterTypes unless a test said otherwise).
    [[nodiscard]] QCoro::Task<> RegisterSynchronizationLock();
    //! Sets the Logger's target to a MultiLogTarget holding one StructuredLogTarget and its threshold to Trace.
    static void RegisterExceptionLogService();
    //! Hands the application-wide resources (colours, then brushes) to the platform.
    void InitializeComponent();
    //! The colours and then the brushes (as colours), by their keys.
    [[nodiscard]] static QVariantMap ApplicationResources();

    [[nodiscard]] const PlatformServices& Platform() const noexcept { return _platform; }
    [[nodiscard]] const std::shared_ptr<Lumivast::Framework::Events::EventAggregator>& EventAggregator() const noexcept
    {
        return _eventAggregator;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Navigation::PageRegistry>& Pages() const noexcept { return _pages; }
    [[nodiscard]] const std::shared_ptr<Shared::Navigation::Navigator>& NavigationService() const noexcept { return _navigator; }
    [[nodiscard]] const Lumivast::EntityModel::Synchronization::Hosted::EngineServices& Engine() const noexcept { return *_engine; }
    [[nodiscard]] const std::shared_ptr<Shared::Services::Sync::AppEntityDefinition>& AppEntityDefinition() const noexcept
    {
        return _appEntityDefinition;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Services::Sync::OstrelAppSchemaManager>& AppSchemaManager() const noexcept
    {
        return _appSchemaManager;
    }
    //! A new configuration, as every consumer gets one.
    [[nodiscard]] Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr NewConfiguration() const;
    [[nodiscard]] const std::shared_ptr<Shared::Services::IApiService>& ApiService() const noexcept { return _apiService; }
    [[nodiscard]] const std::shared_ptr<Shared::Services::SynchronizationGateFeed>& GateFeed() const noexcept { return _gateFeed; }
    [[nodiscard]] const std::shared_ptr<Shared::Services::IUiDispatcher>& UiDispatcher() const noexcept { return _uiDispatcher; }
    //! The second OstrelBlobService, under its own contract (IBlobService is the engine's BlobService()).
    [[nodiscard]] const std::shared_ptr<Shared::Services::IOstrelBlobService>& OstrelBlobService() const noexcept
    {
        return _ostrelBlobService;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Services::IAuthService>& AuthService() const noexcept { return _authService; }
    [[nodiscard]] const std::shared_ptr<Shared::Services::Mapping::IMapperService>& MapperService() const noexcept
    {
        return _mapperService;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Services::IMouldService>& MouldService() const noexcept { return _mouldService; }
    [[nodiscard]] const std::shared_ptr<Shared::Services::ITranslationService>& TranslationService() const noexcept
    {
        return _translationService;
    }
    [[nodiscard]] const std::shared_ptr<Dashboard::Presentation::UseCases::IMouldUseCases>& MouldUseCases() const noexcept
    {
        return _mouldUseCases;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Services::IChecklistService>& ChecklistService() const noexcept
    {
        return _checklistService;
    }
    //! The screens' checklist provider.
    [[nodiscard]] const std::shared_ptr<Shared::Services::IChecklistProvider>& ChecklistProvider() const noexcept
    {
        return _checklistProvider;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Services::IPdfService>& PdfService() const noexcept { return _pdfService; }
    //! The report's own checklist provider, inside PdfService.
    [[nodiscard]] const std::shared_ptr<Shared::Services::IChecklistProvider>& PdfChecklistProvider() const noexcept
    {
        return _pdfChecklistProvider;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Services::IChecklistImageService>& ChecklistImageService() const noexcept
    {
        return _checklistImageService;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Services::IMeasurementService>& MeasurementService() const noexcept
    {
        return _measurementService;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Services::ISparepartService>& SparepartService() const noexcept
    {
        return _sparepartService;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Services::IErosionLabelService>& ErosionLabelService() const noexcept
    {
        return _erosionLabelService;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Services::ILayerService>& LayerService() const noexcept { return _layerService; }
    [[nodiscard]] const std::shared_ptr<Shared::Services::IPressureService>& PressureService() const noexcept
    {
        return _pressureService;
    }
    //! The one synchronisation view model, made on the first call (a singleton is made when first
    //! asked for; making it allows synchronisation on the gate).
    [[nodiscard]] const std::shared_ptr<Sync::Presentation::SyncViewModel>& GetSyncViewModel();
    //! The one mould list of the dashboard, made on the first call.
    [[nodiscard]] const std::shared_ptr<Dashboard::Presentation::MouldSelectionViewModel>& GetMouldSelectionViewModel();
    //! The one mould detail pane of the dashboard, made on the first call.
    [[nodiscard]] const std::shared_ptr<Dashboard::Presentation::MouldDetailViewModel>& GetMouldDetailViewModel();
    //! The one photo view model of the photo strips and the photo page, made on the first call.
    [[nodiscard]] const std::shared_ptr<Checklist::Presentation::Image::ChecklistImageViewModel>& GetChecklistImageViewModel();
    //! The one mould information form, made on the first call (with the detail pane, which
    //! hosts it, so that it follows every selection).
    [[nodiscard]] const std::shared_ptr<Dashboard::Presentation::MouldInfoViewModel>& GetMouldInfoViewModel();
    //! The one checklist frame of the mould detail pane, made on the first call.
    [[nodiscard]] const std::shared_ptr<Checklist::Presentation::ChecklistProgressViewModel>& GetChecklistProgressViewModel();
    [[nodiscard]] const std::shared_ptr<Shared::Services::IServiceGroupsService>& ServiceGroupsService() const noexcept
    {
        return _serviceGroupsService;
    }
    [[nodiscard]] const std::shared_ptr<Shared::Services::ISharedPreferencesStore>& SharedPreferencesStore() const noexcept
    {
        return _sharedPreferencesStore;
    }

private:
    void RegisterTypes();
    void RegisterPages();
    //! The application's blob service over the engine's HTTP provider, users and upload queue.
    [[nodiscard]] std::shared_ptr<Shared::Services::OstrelBlobService>
    NewOstrelBlobService(const Lumivast::EntityModel::Synchronization::Hosted::EngineServices& engine) const;
    //! A new checklist provider over the domain services (the screens' one, and the report's own).
    [[nodiscard]] std::shared_ptr<Shared::Services::ChecklistProvider> NewChecklistProvider() const;

    const AppOverrides _overrides;
    PlatformServices _platform;
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> _eventAggregator;
    std::shared_ptr<Shared::Navigation::PageRegistry> _pages;
    std::shared_ptr<Shared::Navigation::Navigator> _navigator;
    std::shared_ptr<Shared::Services::Sync::AppEntityDefinition> _appEntityDefinition;
    std::shared_ptr<Shared::Services::Sync::OstrelAppSchemaManager> _appSchemaManager;
    std::unique_ptr<Lumivast::EntityModel::Synchronization::Hosted::EngineServices> _engine;
    std::shared_ptr<Shared::Services::IApiService> _apiService;
    std::shared_ptr<Shared::Services::SynchronizationGateFeed> _gateFeed;
    std::shared_ptr<Shared::Services::IUiDispatcher> _uiDispatcher;
    std::shared_ptr<Shared::Services::IOstrelBlobService> _ostrelBlobService;
    std::shared_ptr<Shared::Services::IAuthService> _authService;
    std::shared_ptr<Shared::Services::Mapping::IMapperService> _mapperService;
    std::shared_ptr<Shared::Services::IMouldService> _mouldService;
    std::shared_ptr<Shared::Services::ITranslationService> _translationService;
    std::shared_ptr<Dashboard::Presentation::UseCases::IMouldUseCases> _mouldUseCases;
    std::shared_ptr<Shared::Services::IChecklistService> _checklistService;
    std::shared_ptr<Shared::Services::IChecklistProvider> _checklistProvider;
    std::shared_ptr<Shared::Services::IChecklistImageService> _checklistImageService;
    std::shared_ptr<Shared::Services::IChecklistProvider> _pdfChecklistProvider;
    std::shared_ptr<Shared::Services::IPdfService> _pdfService;
    std::shared_ptr<Shared::Services::IMeasurementService> _measurementService;
    std::shared_ptr<Shared::Services::ISparepartService> _sparepartService;
    std::shared_ptr<Shared::Services::IErosionLabelService> _erosionLabelService;
    std::shared_ptr<Shared::Services::ILayerService> _layerService;
    std::shared_ptr<Shared::Services::IPressureService> _pressureService;
    std::shared_ptr<Sync::Presentation::SyncViewModel> _syncViewModel;
    std::shared_ptr<Dashboard::Presentation::MouldSelectionViewModel> _mouldSelectionViewModel;
    std::shared_ptr<Dashboard::Presentation::MouldDetailViewModel> _mouldDetailViewModel;
    std::shared_ptr<Checklist::Presentation::Image::ChecklistImageViewModel> _checklistImageViewModel;
    std::shared_ptr<Dashboard::Presentation::MouldInfoViewModel> _mouldInfoViewModel;
    std::shared_ptr<Checklist::Presentation::ChecklistProgressViewModel> _checklistProgressViewModel;
    std::shared_ptr<Shared::Services::IServiceGroupsService> _serviceGroupsService;
    std::shared_ptr<Shared::Services::ISharedPreferencesStore> _sharedPreferencesStore;
};

} // namespace Ostrel_ServiceApp::Core
