/*
 * Looks up the override afresh at every call, so an address set later also reaches configurations
 * that already exist.
 */
#include "Ostrel_ServiceApp.Core/Shared/Configuration/EnvironmentConfiguration.h"

#include "Ostrel_ServiceApp.Core/Shared/Configuration/ServerUrlOverride.h"

namespace Ostrel_ServiceApp::Core::Shared::Configuration {

QString EnvironmentConfiguration::BaseUrl() const
{
    return ServerUrlOverride::Current().value_or(_defaultBaseUrl);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Configuration
