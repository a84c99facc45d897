/*
 * Fills the platform service registry for the desktop. The constructor only stores what the
 * program hands in, apart from making default settings when none are given; RegisterTypes then
 * builds the other services and assigns them all to the registry. The launcher and the settings
 * object are each shared by the services that take them. Toasts get a second route, a signal
 * connection that passes them on to the page host.
 */
#include "Ostrel_ServiceApp.Desktop/DesktopInitializer.h"

#include "Ostrel_ServiceApp.Desktop/Services/ConnectivityMonitor.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopBlobPathService.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopCacheCleanerService.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopDatabasePathService.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopLauncher.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopPdfPathService.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopToastService.h"
#include "Ostrel_ServiceApp.Desktop/Services/DeviceInfoProvider.h"
#include "Ostrel_ServiceApp.Desktop/Services/FileService.h"
#include "Ostrel_ServiceApp.Desktop/Services/KeychainSecretStore.h"

#include <QGuiApplication>
#include <QSettings>

namespace Ostrel_ServiceApp::Desktop {

using namespace Services;

// A default QSettings finds its storage through the organisation and application names set on the
// application, so without a settings argument those names must be set before this constructor
// runs.
DesktopInitializer::DesktopInitializer(LocalFolders folders, std::shared_ptr<Core::Shared::Navigation::IPageHost> pageHost,
                                       std::shared_ptr<Core::Shared::Services::ICrashReporter> crashReporter,
                                       std::function<void(const QVariantMap&)> loadApplicationResources,
                                       std::shared_ptr<QSettings> settings,
                                       std::shared_ptr<Core::Shared::Services::IMediaPicker> mediaPicker)
    : _folders(std::move(folders))
    , _pageHost(std::move(pageHost))
    , _mediaPicker(std::move(mediaPicker))
    , _crashReporter(std::move(crashReporter))
    , _loadApplicationResources(std::move(loadApplicationResources))
    , _settings(settings ? std::move(settings) : std::make_shared<QSettings>())
{
}

DesktopInitializer::~DesktopInitializer() = default;

void DesktopInitializer::RegisterTypes(Core::PlatformServices& registry)
{
    const auto launcher = std::make_shared<DesktopLauncher>();
    registry.DatabasePathService = std::make_shared<DesktopDatabasePathService>(_folders, false);
    registry.BlobPathService = std::make_shared<DesktopBlobPathService>(_folders, _crashReporter);
    registry.OstrelBlobPathService = std::make_shared<DesktopBlobPathService>(_folders, _crashReporter);
    registry.PdfPathService = std::make_shared<DesktopPdfPathService>(_folders, launcher, _crashReporter);
    registry.DeviceInfoProvider = std::make_shared<DeviceInfoProvider>(_settings);
    registry.CacheCleaner = std::make_shared<DesktopCacheCleanerService>();
    // The display name is read at this moment, so it has to be set on the application before
    // RegisterTypes is called.
    const auto toasts = std::make_shared<DesktopToastService>(QGuiApplication::applicationDisplayName());
    // Every toast shows in the window too: without a notification server (a bare desktop, Xvfb)
    // the banner is all the technician sees of a failure.
    QObject::connect(toasts.get(), &DesktopToastService::toastShown, toasts.get(),
                     [host = std::weak_ptr(_pageHost)](const QString& header, const QString& body) {
                         // The weak pointer keeps this connection from prolonging the page host's
                         // life. Once the host is gone lock() gives null and the toast is not
                         // passed on to the window.
                         if (const auto pageHost = host.lock())
                             pageHost->ShowToast(header, body);
                     });
    registry.ToastService = toasts;
    registry.FileService = std::make_shared<FileService>(_folders, launcher, _settings);

    registry.CrashReporter = _crashReporter;
    registry.SecretStore = std::make_shared<KeychainSecretStore>(QString::fromLatin1(SecretServiceName));
    registry.Connectivity = std::make_shared<ConnectivityMonitor>();
    registry.PageHost = _pageHost;
    // Null when the constructor was given no picker; it is passed on as it is, like the possibly
    // empty resource function below.
    registry.MediaPicker = _mediaPicker;
    registry.LoadApplicationResources = _loadApplicationResources;
}

} // namespace Ostrel_ServiceApp::Desktop
