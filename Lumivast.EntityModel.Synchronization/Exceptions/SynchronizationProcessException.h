#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::EntityModel::Synchronization::Exceptions {

//! A failure in the course of a synchronisation run; collected in the run's exceptions, not
//! thrown past the run.
class SynchronizationProcessException : public Common::System::Exception
{
public:
    using Common::System::Exception::Exception;
};

} // namespace Lumivast::EntityModel::Synchronization::Exceptions
