#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::EntityModel::Sqlite::Exceptions {

//! A database operation failed because the storage is full; the SQLite error is the inner
//! exception.
class DiskFullException : public Common::System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Lumivast::EntityModel::Sqlite::Exceptions
