#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Configuration/DevConfiguration.h"

namespace Ostrel_ServiceApp::Core::Shared::Configuration {

//! What the application's server environments share: everything of the engine's development
//! configuration but the base address, which is the environment's built-in one unless a start-up
//! address (ServerUrlOverride) replaces it. The preference "baseurl" has no effect here.
class EnvironmentConfiguration
    : public Lumivast::EntityModel::Synchronization::Services::Configuration::DevConfiguration
{
public:
    [[nodiscard]] QString BaseUrl() const override;

protected:
    explicit EnvironmentConfiguration(const char* defaultBaseUrl)
        : _defaultBaseUrl(QString::fromLatin1(defaultBaseUrl))
    {
    }

private:
    QString _defaultBaseUrl;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Configuration
