#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::EntityModel {

//! The general persistence failure of the entity model.
class PersistException : public Common::System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Lumivast::EntityModel
