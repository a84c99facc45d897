#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::EntityModel {

//! A write broke a uniqueness or other constraint of the database; the storage's error is the
//! inner exception.
class UniqueConstraintViolationException : public Common::System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Lumivast::EntityModel
