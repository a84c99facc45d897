/*
 * Reads the crash reporting settings over the struct's defaults, so an absent key leaves its
 * default in place.
 */
#include "Ostrel_ServiceApp.Desktop/Services/CrashReportingOptions.h"

#include <QSettings>

#include <cmath>

namespace Ostrel_ServiceApp::Desktop::Services {

CrashReportingOptions CrashReportingOptions::FromSettings(QSettings& settings)
{
    CrashReportingOptions options;
    options.Endpoint = settings.value(QLatin1String(EndpointKey)).toString();
    options.ProjectKey = settings.value(QLatin1String(ProjectKeyKey)).toString();
    options.Environment = settings.value(QLatin1String(EnvironmentKey), options.Environment).toString();
    bool isNumber = false;
    // A missing or non-numeric value fails the conversion and keeps 0.3, as does 1.5 or "nan"; 0
    // and 1 are both accepted.
    const double rate = settings.value(QLatin1String(TracesSampleRateKey)).toDouble(&isNumber);
    if (isNumber && std::isfinite(rate) && rate >= 0.0 && rate <= 1.0)
        options.TracesSampleRate = rate;
    return options;
}

} // namespace Ostrel_ServiceApp::Desktop::Services
