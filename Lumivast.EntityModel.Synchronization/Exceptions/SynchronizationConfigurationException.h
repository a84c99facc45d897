#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::EntityModel::Synchronization::Exceptions {

//! A synchronisation set up wrongly. Part of the engine's public types; the engine itself does
//! not raise it.
class SynchronizationConfigurationException : public Common::System::Exception
{
public:
    using Common::System::Exception::Exception;
};

} // namespace Lumivast::EntityModel::Synchronization::Exceptions
