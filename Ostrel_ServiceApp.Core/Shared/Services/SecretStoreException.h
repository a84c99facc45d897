#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The protected credential store could not do what was asked (no store available, locked,
//! refused). Its message never holds a secret.
class SecretStoreException : public Lumivast::Common::System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
