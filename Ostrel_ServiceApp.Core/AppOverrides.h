#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IAppConfiguration.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IApiService.h"

#include <functional>
#include <memory>

namespace Ostrel_ServiceApp::Core {

//! Replacements a test may give the application class. A factory left empty keeps the
//! application's own choice.
struct AppOverrides
{
    //! Makes the server configuration, once per consumer (the application's is a new QAConfig each).
    std::function<Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr()> Configuration;
    //! Replaces ApiService (a probe that answers what the test says).
    std::function<std::shared_ptr<Shared::Services::IApiService>()> ApiService;
    //! False: the gate feed is not started by the constructor (a test starts it itself).
    bool StartGateFeed = true;
};

} // namespace Ostrel_ServiceApp::Core
