#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Configuration/EnvironmentConfiguration.h"

namespace Ostrel_ServiceApp::Core::Shared::Configuration {

//! The QA server, the one the build registers as the application's configuration. Its built-in
//! address is a placeholder that never resolves.
class QAConfig : public EnvironmentConfiguration
{
public:
    static constexpr const char* DefaultBaseUrl = "https://qa.master-data.ostrel.invalid/";

    QAConfig()
        : EnvironmentConfiguration(DefaultBaseUrl)
    {
    }
};

} // namespace Ostrel_ServiceApp::Core::Shared::Configuration
