#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::Common::Sqlite::Exceptions {

//! A table, view, script or migration step of a schema failed; the failure is inside.
class MigrationException : public System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Lumivast::Common::Sqlite::Exceptions
