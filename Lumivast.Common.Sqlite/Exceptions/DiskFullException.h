#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::Common::Sqlite::Exceptions {

//! A database write failed because the storage is full; the SQLite error is the inner exception.
class DiskFullException : public System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Lumivast::Common::Sqlite::Exceptions
