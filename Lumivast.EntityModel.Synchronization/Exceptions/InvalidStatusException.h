#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::EntityModel::Synchronization::Exceptions {

//! A status identifier the constraints do not know, or a row in a state an operation does not accept.
class InvalidStatusException : public Common::System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Lumivast::EntityModel::Synchronization::Exceptions
