#pragma once

#include "Ostrel_ServiceApp.Core/IPlatformInitializer.h"
#include "Ostrel_ServiceApp.Desktop/Services/LocalFolders.h"

#include <functional>
#include <memory>

class QSettings;

namespace Ostrel_ServiceApp::Desktop {

//! The desktop's platform initialiser: the Linux platform services in the application's
//! registration order, each a separate instance (the two blob folder services too), plus crash
//! reporting, the credential store, connectivity and the window's page host.
class DesktopInitializer final : public Core::IPlatformInitializer
{
public:
    //! The name under which the credential store keeps the application's entries.
    static constexpr const char* SecretServiceName = "Ostrel_ServiceApp";

    //! `settings` none: the application's default QSettings.
    DesktopInitializer(Services::LocalFolders folders, std::shared_ptr<Core::Shared::Navigation::IPageHost> pageHost,
                       std::shared_ptr<Core::Shared::Services::ICrashReporter> crashReporter,
                       std::function<void(const QVariantMap&)> loadApplicationResources = {},
                       std::shared_ptr<QSettings> settings = nullptr,
                       std::shared_ptr<Core::Shared::Services::IMediaPicker> mediaPicker = nullptr);
    ~DesktopInitializer() override;

    void RegisterTypes(Core::PlatformServices& registry) override;

private:
    const Services::LocalFolders _folders;
    const std::shared_ptr<Core::Shared::Navigation::IPageHost> _pageHost;
    const std::shared_ptr<Core::Shared::Services::IMediaPicker> _mediaPicker;
    const std::shared_ptr<Core::Shared::Services::ICrashReporter> _crashReporter;
    const std::function<void(const QVariantMap&)> _loadApplicationResources;
    const std::shared_ptr<QSettings> _settings;
};

} // namespace Ostrel_ServiceApp::Desktop
