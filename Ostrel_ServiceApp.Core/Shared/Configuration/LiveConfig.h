#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Configuration/EnvironmentConfiguration.h"

namespace Ostrel_ServiceApp::Core::Shared::Configuration {

//! The production server. Its built-in address is a placeholder that never resolves.
class LiveConfig : public EnvironmentConfiguration
{
public:
    static constexpr const char* DefaultBaseUrl = "https://master-data.ostrel.invalid/";

    LiveConfig()
        : EnvironmentConfiguration(DefaultBaseUrl)
    {
    }
};

} // namespace Ostrel_ServiceApp::Core::Shared::Configuration
