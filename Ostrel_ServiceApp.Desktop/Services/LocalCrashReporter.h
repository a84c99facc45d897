#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"
#include "Ostrel_ServiceApp.Desktop/Services/CrashReportingOptions.h"

namespace Ostrel_ServiceApp::Desktop::Services {

//! Crash reporting on the desktop: every report is an entry of the structured log, an exception
//! at Error as "Crash report: {type}: {message}", a message at its own level as "Crash report:
//! {message}". No report leaves the device: this platform has no reporting client, so a
//! configured endpoint is only noted once at start (never the key). Never throws; any thread.
class LocalCrashReporter final : public Core::Shared::Services::ICrashReporter
{
public:
    explicit LocalCrashReporter(CrashReportingOptions options = {});

    void CaptureException(std::exception_ptr exception) noexcept override;
    void CaptureMessage(const QString& message, Lumivast::Common::Debugging::Severity level) noexcept override;

    [[nodiscard]] const CrashReportingOptions& Options() const noexcept { return _options; }

private:
    const CrashReportingOptions _options;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
