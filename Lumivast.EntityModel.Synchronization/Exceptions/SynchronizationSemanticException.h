#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::EntityModel::Synchronization::Exceptions {

//! Status constraints that lack a status of a needed meaning.
class SynchronizationSemanticException : public Common::System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Lumivast::EntityModel::Synchronization::Exceptions
