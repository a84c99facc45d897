/*
 * Turns crash reports into local log entries. The constructor notes a configured remote endpoint
 * once, and both capture methods format their text and hand it to the Logger.
 */
#include "Ostrel_ServiceApp.Desktop/Services/LocalCrashReporter.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exception.h"

#include <QUrl>

namespace Ostrel_ServiceApp::Desktop::Services {

using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::Debugging::Severity;

LocalCrashReporter::LocalCrashReporter(CrashReportingOptions options)
    : _options(std::move(options))
{
    // Only the host of the endpoint is logged, which keeps its path, query and user part out of
    // the log.
    if (_options.IsRemoteConfigured())
        Logger::Info(QStringLiteral("Crash reporting to %1 is configured (environment %2); this platform has no "
                                    "reporting client, so reports stay in the local log.")
                         .arg(QUrl(_options.Endpoint).host(), _options.Environment));
}

void LocalCrashReporter::CaptureException(std::exception_ptr exception) noexcept
{
    // Building the text can throw as well as logging it, and an exception leaving a noexcept
    // function would end the process.
    try {
        Logger::Error(QStringLiteral("Crash report: %1: %2")
                          .arg(Lumivast::Common::System::ExceptionTypeName(exception),
                               Lumivast::Common::System::ExceptionMessage(exception)));
    } catch (...) {
        // Reporting never fails its caller.
    }
}

void LocalCrashReporter::CaptureMessage(const QString& message, Severity level) noexcept
{
    // Failures are swallowed here for the same reason as in CaptureException.
    try {
        Logger::Log(QStringLiteral("Crash report: %1").arg(message), level);
    } catch (...) {
    }
}

} // namespace Ostrel_ServiceApp::Desktop::Services
