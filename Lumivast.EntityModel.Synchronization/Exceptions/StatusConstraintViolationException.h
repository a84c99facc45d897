#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::EntityModel::Synchronization::Exceptions {

//! A forbidden change of a row's status.
class StatusConstraintViolationException : public Common::System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Lumivast::EntityModel::Synchronization::Exceptions
