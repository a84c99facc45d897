#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::Common::Threading {

//! A lock could not be taken within its time-out.
class LockTimeoutException : public System::Exception
{
public:
    LockTimeoutException()
        : System::Exception(QStringLiteral("Timeout waiting for lock"))
    {
    }
};

} // namespace Lumivast::Common::Threading
