#pragma once

#include "Lumivast.Common/Debugging/Severity.h"

#include <QString>

#include <exception>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The crash-reporting client, also the channel of handled failures that the user does not see
//! (a file that could not be read, launched or deleted). Never throws.
class ICrashReporter
{
public:
    virtual ~ICrashReporter() = default;

    virtual void CaptureException(std::exception_ptr exception) noexcept = 0;
    virtual void CaptureMessage(const QString& message,
                                Lumivast::Common::Debugging::Severity level) noexcept = 0;

protected:
    ICrashReporter() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
