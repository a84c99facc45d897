/*
 * Checks how the application is wired together: which concrete class stands behind each service,
 * which objects are shared and which are made anew, and what initialisation does. The fixture
 * builds the desktop platform over a temporary folder, with a page host and a crash reporter that
 * record, and each test makes its own application from it through MakeApp. Most checks compare
 * either the dynamic type of a service or the identity of two pointers. The last two tests also
 * run OnInitialized, and read the outcome from the recorded pages, messages and resources.
 */
#include "Ostrel_ServiceApp.Core/App.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ChecklistImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/DashboardViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/UseCases/MouldUseCases.h"

#include "Lumivast.Common/Debugging/Log/MultiLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/ClientProvider/HostedHttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/Crc32BlobHashFunction.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/ExceptionLogService.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/LogManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/StructuredLogTarget.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/QAConfig.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ApiService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/AuthService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistImageService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/OstrelBlobService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/PdfService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelChainBuilder.h"
#include "Ostrel_ServiceApp.Core/Login/Presentation/LoginViewModel.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"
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
#include "Ostrel_ServiceApp.Desktop/DesktopInitializer.h"
#include "Ostrel_ServiceApp.Desktop/Services/ConnectivityMonitor.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopBlobPathService.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopDatabasePathService.h"
#include "Ostrel_ServiceApp.Desktop/Services/KeychainSecretStore.h"
#include "tests/Ostrel_ServiceApp.Core/support/RecordingPageHost.h"
#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingCrashReporter.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"

#include <QColor>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Ostrel_ServiceApp::Testing {
namespace {

using namespace Core::Shared::Services;
namespace Sync = Lumivast::EntityModel::Synchronization;

// Tests the dynamic type behind a smart pointer; only Concrete is named by the caller, Pointer is
// deduced. A class derived from Concrete also counts as a match, and a null pointer gives false,
// so a true answer also proves that the service exists.
template <typename Concrete, typename Pointer>
bool Is(const Pointer& pointer)
{
    return dynamic_cast<const Concrete*>(pointer.get()) != nullptr;
}

//! The application over the desktop's real platform services in a temporary folder; the gate
//! feed is not started (no probe leaves the test).
class AppCompositionTest : public ::testing::Test
{
protected:
    AppCompositionTest()
    {
        // Created before the platform, which receives it. The explicit file in the temporary
        // folder keeps the test away from the settings of the user who runs it.
        settings = std::make_shared<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        // The callback keeps the resources that the platform is given to load, so that a test can
        // look at them afterwards.
        platform = std::make_shared<Desktop::DesktopInitializer>(
            Desktop::Services::LocalFolders(folder.path()), host, crashReporter,
            [this](const QVariantMap& resources) { loadedResources = resources; }, settings);
    }

    // Not called by the fixture's constructor, so that a test can first change the surroundings,
    // such as the log verbosity or the pages that are to fail. The caller owns the application,
    // which is gone before the fixture's fields are destroyed.
    std::unique_ptr<Core::App> MakeApp()
    {
        Core::AppOverrides overrides;
        overrides.StartGateFeed = false;
        return std::make_unique<Core::App>(platform, overrides);
    }

    // Stays the first field: fields are destroyed in reverse order, so the log target is restored
    // after the platform and the rest are released.
    Lumivast::Testing::LogCapture log; // restores the logger's target that the application replaces
    // Declared ahead of the settings and the platform so that the folder outlives them. QSettings
    // writes pending changes when it is destroyed and needs the folder for that.
    QTemporaryDir folder;
    std::shared_ptr<QSettings> settings;
    std::shared_ptr<RecordingPageHost> host = std::make_shared<RecordingPageHost>();
    std::shared_ptr<RecordingCrashReporter> crashReporter = std::make_shared<RecordingCrashReporter>();
    std::shared_ptr<Desktop::DesktopInitializer> platform;
    QVariantMap loadedResources;
};

// The two blob path services have the same class, so the type checks alone could not tell them
// apart; the comparison of addresses does.
TEST_F(AppCompositionTest, PlatformServicesAreTheDesktopsWithTwoSeparateBlobFolderServices)
{
    const auto app = MakeApp();
    const Core::PlatformServices& platformServices = app->Platform();

    EXPECT_TRUE(Is<Desktop::Services::DesktopDatabasePathService>(platformServices.DatabasePathService));
    EXPECT_TRUE(Is<Desktop::Services::DesktopBlobPathService>(platformServices.BlobPathService));
    EXPECT_TRUE(Is<Desktop::Services::DesktopBlobPathService>(platformServices.OstrelBlobPathService));
    // A dynamic_cast to a void pointer gives the address of the whole object. This compares
    // identity even when the two pointers are of different interface types, whose base parts may
    // lie at different addresses.
    EXPECT_NE(dynamic_cast<const void*>(platformServices.BlobPathService.get()),
              dynamic_cast<const void*>(platformServices.OstrelBlobPathService.get()));
    EXPECT_TRUE(Is<Desktop::Services::KeychainSecretStore>(platformServices.SecretStore));
    EXPECT_TRUE(Is<Desktop::Services::ConnectivityMonitor>(platformServices.Connectivity));
    // Compares the pointers: the reporter passed in by the fixture has to arrive unchanged, not
    // wrapped or replaced.
    EXPECT_EQ(platformServices.CrashReporter, crashReporter);
    // The engine works in the platform's folders.
    EXPECT_EQ(app->Engine().Inputs().DatabasePathService, platformServices.DatabasePathService);
    EXPECT_EQ(app->Engine().Inputs().BlobPathService, platformServices.BlobPathService);
}

TEST_F(AppCompositionTest, EffectiveImplementationsAreTheOnesTheRegistrationOrderGives)
{
    const auto app = MakeApp();
    const auto& engine = app->Engine();

    // The engine's HTTP client provider is in force; the application has no provider of its own.
    EXPECT_TRUE(Is<Sync::Services::ClientProvider::HttpClientProvider>(engine.HttpClientProvider()));
    // Needed beside the check above, because Is also accepts derived classes and would let a
    // hosted provider through if it derived from the plain one.
    EXPECT_FALSE(Is<Sync::Hosted::HostedHttpClientProvider>(engine.HttpClientProvider()));
    // The application's entity definitions and schema are the ones the engine uses.
    EXPECT_EQ(engine.AppEntityDefinition(), app->AppEntityDefinition());
    // Equality here means the same object. A second schema manager of the right class would not be
    // enough, since the engine and the application have to agree on one.
    EXPECT_EQ(engine.AppSchemaManager(), app->AppSchemaManager());
    EXPECT_TRUE(Is<Sync::Services::BlobServices::Crc32BlobHashFunction>(engine.BlobHashFunction()));
    // The application's chain builder and blob service replace the engine's; the second blob
    // service is a separate object, and the media viewer's loader stays the engine's own.
    EXPECT_TRUE(Is<Core::Shared::Services::Sync::OstrelChainBuilder>(engine.SyncChainBuilder()));
    EXPECT_TRUE(Is<OstrelBlobService>(engine.BlobService()));
    EXPECT_TRUE(Is<OstrelBlobService>(app->OstrelBlobService()));
    // Both have passed the same type check, so only the address of the whole object shows that
    // there are two of them.
    EXPECT_NE(dynamic_cast<const void*>(engine.BlobService().get()), dynamic_cast<const void*>(app->OstrelBlobService().get()));
    EXPECT_FALSE(Is<OstrelBlobService>(engine.BlobLoaderService()));
    EXPECT_TRUE(Is<Sync::Services::ExceptionLog::LogManager>(engine.LogManager()));
    EXPECT_TRUE(Is<Sync::Services::ExceptionLog::ExceptionLogService>(engine.ExceptionLogService()));
    EXPECT_TRUE(Is<ApiService>(app->ApiService()));

    // The configuration is per consumer: a new QAConfig for each.
    const auto first = app->NewConfiguration();
    // The first configuration is still held while the second is made, so different addresses can
    // only mean different objects.
    const auto second = app->NewConfiguration();
    EXPECT_TRUE(Is<Core::Shared::Configuration::QAConfig>(first));
    EXPECT_TRUE(Is<Core::Shared::Configuration::QAConfig>(engine.Inputs().Configuration));
    EXPECT_NE(first, second);
    EXPECT_NE(first, engine.Inputs().Configuration);

    // The domain services, one instance each over the engine's user service.
    EXPECT_TRUE(Is<AuthService>(app->AuthService()));
    EXPECT_TRUE(Is<Mapping::MapperService>(app->MapperService()));
    EXPECT_TRUE(Is<ChecklistProvider>(app->ChecklistProvider()));
    EXPECT_TRUE(Is<ChecklistImageService>(app->ChecklistImageService()));
    // The report opens moulds in a checklist provider of its own, never the screens' one.
    EXPECT_TRUE(Is<PdfService>(app->PdfService()));
    EXPECT_TRUE(Is<ChecklistProvider>(app->PdfChecklistProvider()));
    // Both are of the same class; the inequality shows that opening a mould for a report does not
    // touch the provider behind the screens.
    EXPECT_NE(app->PdfChecklistProvider(), app->ChecklistProvider());
    EXPECT_TRUE(Is<MouldService>(app->MouldService()));
    EXPECT_TRUE(Is<Core::Dashboard::Presentation::UseCases::MouldUseCases>(app->MouldUseCases()));
    EXPECT_TRUE(Is<TranslationService>(app->TranslationService()));
    EXPECT_TRUE(Is<ChecklistService>(app->ChecklistService()));
    EXPECT_TRUE(Is<MeasurementService>(app->MeasurementService()));
    EXPECT_TRUE(Is<SparepartService>(app->SparepartService()));
    EXPECT_TRUE(Is<ErosionLabelService>(app->ErosionLabelService()));
    EXPECT_TRUE(Is<LayerService>(app->LayerService()));
    EXPECT_TRUE(Is<PressureService>(app->PressureService()));
    EXPECT_TRUE(Is<ServiceGroupService>(app->ServiceGroupsService()));
    EXPECT_TRUE(Is<SharedPreferencesStore>(app->SharedPreferencesStore()));
    // MakeApp switched the feed off, so no probe can have been applied and the number is still
    // zero.
    EXPECT_EQ(app->GateFeed()->AppliedProbe(), 0u);
}

// The version header is the application's version followed by the configuration's variant.
TEST_F(AppCompositionTest, RequestsCarryTheProjectsVersionInFrontOfTheVariant)
{
    // Qt keeps the application version for the whole process, so the old value is saved here and
    // put back below for the tests that run after this one.
    const QString before = QCoreApplication::applicationVersion();
    // Cleared before the application is built, so that a version left over from the test program
    // cannot make the check pass.
    QCoreApplication::setApplicationVersion(QString());
    const auto app = MakeApp();
    const QString version = app->Engine().AppVersionService()->GetAppVersion();
    QCoreApplication::setApplicationVersion(before);
    // The pattern is anchored at both ends and wants exactly three groups of digits: "1.4.0"
    // matches, while "1.4" and "1.4.0-qa" do not. The version service must therefore answer the
    // bare version, without a variant.
    EXPECT_EQ(version, Core::App::Version());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+$")).match(version).hasMatch()) << version.toStdString();
}

// Visits the same three pages twice and compares the view models that the host received, to see
// which ones survive from one visit to the next.
TEST_F(AppCompositionTest, LongLivedViewModelsAreSharedAndPerNavigationOnesAreNew)
{
    const auto app = MakeApp();
    // Comparing the lists checks the order of the names as well as their presence, so a newly
    // registered page has to be added here at its place.
    EXPECT_EQ(app->Pages()->Names(),
              (QStringList{QStringLiteral("LoginPage"), QStringLiteral("SyncPage"), QStringLiteral("DashboardPage"),
                           QStringLiteral("ErrorPopup"), QStringLiteral("ChecklistImagePage")}));
    auto& navigator = *app->NavigationService();

    // Each round shows three pages, so the page at position p of round r has index 3 * r + p in
    // the host's list: login is at 0 and 3, sync at 1 and 4, dashboard at 2 and 5. The ASSERTs end
    // the test on a failed navigation, as a missing page would shift these indexes.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(navigator.Navigate(QStringLiteral("LoginPage")).Success);
        ASSERT_TRUE(navigator.Navigate(QStringLiteral("SyncPage")).Success);
        ASSERT_TRUE(navigator.Navigate(QStringLiteral("DashboardPage")).Success);
    }

    // An ASSERT, because the lines below index up to 5 without a further check.
    ASSERT_EQ(host->viewModels.size(), 6u);
    EXPECT_NE(qobject_cast<Core::Login::Presentation::LoginViewModel*>(host->viewModels[0]), nullptr);
    EXPECT_NE(host->viewModels[0], host->viewModels[3]);
    // Both visits have to give the very object that the application hands out, so the state of a
    // synchronisation outlasts leaving the page.
    EXPECT_EQ(host->viewModels[1], app->GetSyncViewModel().get());
    EXPECT_EQ(host->viewModels[4], app->GetSyncViewModel().get());
    // A new dashboard per visit over the one mould list, detail pane and synchronisation box.
    const auto* first = qobject_cast<Core::Dashboard::Presentation::DashboardViewModel*>(host->viewModels[2]);
    // qobject_cast gives null for another class, so both results are asserted before they are
    // used.
    const auto* second = qobject_cast<Core::Dashboard::Presentation::DashboardViewModel*>(host->viewModels[5]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The dashboards differ but point to the same parts, so what is held in the mould list is
    // still there when the user returns to the page.
    EXPECT_EQ(first->MouldSelection(), app->GetMouldSelectionViewModel().get());
    EXPECT_EQ(second->MouldSelection(), app->GetMouldSelectionViewModel().get());
    EXPECT_EQ(second->MouldDetail(), app->GetMouldDetailViewModel().get());
    EXPECT_EQ(second->Sync(), app->GetSyncViewModel().get());
    // The photo strips and the photo page share one view model.
    EXPECT_NE(app->GetChecklistImageViewModel(), nullptr);
    // The two calls must give the same pointer, which shows that the getter keeps one view model
    // and does not create one per call.
    EXPECT_EQ(app->GetChecklistImageViewModel(), app->GetChecklistImageViewModel());
}

TEST_F(AppCompositionTest, TheLogGoesToOneStructuredTargetAtEverySeverity)
{
    // Set to another level before the application is built, so that the Trace found at the end can
    // only have been set by building it.
    Lumivast::Common::Debugging::Logger::Verbosity = Lumivast::Common::Debugging::Severity::Error;
    const auto app = MakeApp();

    // Building the application replaces the logger's target. The cast gives null if the new one is
    // not a MultiLogTarget, which the ASSERT below catches.
    const auto target = std::dynamic_pointer_cast<Lumivast::Common::Debugging::Log::MultiLogTarget>(
        Lumivast::Common::Debugging::Logger::Target());
    ASSERT_NE(target, nullptr);
    const auto targets = target->Targets()->Targets();
    // Exactly one target: a second one would write each message twice. The ASSERT also protects
    // the call of front() on the list.
    ASSERT_EQ(targets->size(), 1u);
    EXPECT_TRUE(Is<Sync::Services::ExceptionLog::StructuredLogTarget>(targets->front()));
    EXPECT_EQ(Lumivast::Common::Debugging::Logger::Verbosity.load(), Lumivast::Common::Debugging::Severity::Trace);
}

// A first page that cannot be shown must not undo the rest of the initialisation: the entities and
// resources are still there, and the failure reaches the crash reporter as one message.
TEST_F(AppCompositionTest, InitialisationLoadsResourcesSetsUpTheEntitiesAndReportsAFailedFirstNavigation)
{
    // Has to be set before OnInitialized, which makes the first navigation.
    host->failing << QStringLiteral("LoginPage");
    const auto app = MakeApp();
    // Shows that building the application leaves the definitions empty, so the entities counted
    // below come from OnInitialized.
    ASSERT_TRUE(app->AppEntityDefinition()->Entities().empty());

    Lumivast::Testing::WaitFor(app->OnInitialized());

    EXPECT_EQ(app->AppEntityDefinition()->Entities().size(), 20u);
    // The refused page must not be recorded as the current one, so the navigator has no page at
    // all.
    EXPECT_TRUE(app->NavigationService()->CurrentPage().isEmpty());
    // A missing key would give an invalid QColor, which is not equal to this one, so the line
    // checks presence and value together.
    EXPECT_EQ(loadedResources.value(QStringLiteral("BaseRed")).value<QColor>(), QColor(0xE3, 0x00, 0x0B));
    EXPECT_TRUE(loadedResources.contains(QStringLiteral("BaseRedBrush")));
    EXPECT_FALSE(loadedResources.contains(QStringLiteral("BaseBlueBrush")));
    EXPECT_TRUE(host->shown.isEmpty());
    // Asserted before front() is called below; it also shows that the failure is reported once and
    // not repeated.
    ASSERT_EQ(crashReporter->Messages().size(), 1);
    // Only the start of the message is fixed. The text after it may vary, and the whole message is
    // printed if the check fails.
    EXPECT_TRUE(crashReporter->Messages().front().startsWith(QStringLiteral("The first page could not be shown: ")))
        << crashReporter->Messages().front().toStdString();
    EXPECT_EQ(crashReporter->Levels().front(), Lumivast::Common::Debugging::Severity::Error);
}

// The counterpart of the test above, with no page set to fail.
TEST_F(AppCompositionTest, InitialisationEndsOnTheLoginPage)
{
    const auto app = MakeApp();

    Lumivast::Testing::WaitFor(app->OnInitialized());

    // Comparing the whole list shows that the login page was shown once and that no other page
    // came before or after it.
    EXPECT_EQ(host->shown, QStringList{QStringLiteral("LoginPage")});
    // Messages and exceptions are recorded separately, so both lists have to be empty for a start
    // without a report.
    EXPECT_TRUE(crashReporter->Messages().isEmpty());
    EXPECT_TRUE(crashReporter->Exceptions().isEmpty());
}

} // namespace
} // namespace Ostrel_ServiceApp::Testing
