#pragma once

#include "Ostrel_ServiceApp.Core/PlatformServices.h"

namespace Ostrel_ServiceApp::Core {

//! The platform initialiser handed to the application class: it registers the platform's
//! services before the application registers its own.
class IPlatformInitializer
{
public:
    virtual ~IPlatformInitializer() = default;

    virtual void RegisterTypes(PlatformServices& registry) = 0;

protected:
    IPlatformInitializer() = default;
};

} // namespace Ostrel_ServiceApp::Core
