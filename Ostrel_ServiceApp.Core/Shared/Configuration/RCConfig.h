#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Configuration/EnvironmentConfiguration.h"

namespace Ostrel_ServiceApp::Core::Shared::Configuration {

//! The release-candidate server. Its built-in address is a placeholder that never resolves.
class RCConfig : public EnvironmentConfiguration
{
public:
    static constexpr const char* DefaultBaseUrl = "https://rc.master-data.ostrel.invalid/";

    RCConfig()
        : EnvironmentConfiguration(DefaultBaseUrl)
    {
    }
};

} // namespace Ostrel_ServiceApp::Core::Shared::Configuration
