#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::Common::Sqlite::Exceptions {

//! A write broke a uniqueness or other constraint of the database; the SQLite error is the inner
//! exception.
class UniqueConstraintViolationException : public System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Lumivast::Common::Sqlite::Exceptions
