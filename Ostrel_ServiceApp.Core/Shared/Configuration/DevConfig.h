#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Configuration/EnvironmentConfiguration.h"

namespace Ostrel_ServiceApp::Core::Shared::Configuration {

//! The develop server. Its built-in address is a placeholder that never resolves.
class DevConfig : public EnvironmentConfiguration
{
public:
    static constexpr const char* DefaultBaseUrl = "https://dev.master-data.ostrel.invalid/";

    DevConfig()
        : EnvironmentConfiguration(DefaultBaseUrl)
    {
    }
};

} // namespace Ostrel_ServiceApp::Core::Shared::Configuration
