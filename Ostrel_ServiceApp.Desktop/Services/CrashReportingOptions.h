#pragma once

#include <QString>

class QSettings;

namespace Ostrel_ServiceApp::Desktop::Services {

//! How crash reports are configured. Nothing is built in: the endpoint and the project key come
//! from the application's settings ("CrashReporting/Endpoint", "CrashReporting/Key"), absent by
//! default, and without both reports stay local. Screenshots are never attached (they can show
//! customer data and the signed-in e-mail address), whatever the settings say.
struct CrashReportingOptions
{
    static constexpr const char* EndpointKey = "CrashReporting/Endpoint";
    static constexpr const char* ProjectKeyKey = "CrashReporting/Key";
    static constexpr const char* EnvironmentKey = "CrashReporting/Environment";
    static constexpr const char* TracesSampleRateKey = "CrashReporting/TracesSampleRate";

    QString Endpoint;
    //! A secret of the reporting service: never logged.
    QString ProjectKey;
    QString Environment = QStringLiteral("debug");
    double TracesSampleRate = 0.3;
    static constexpr bool AttachScreenshots = false;

    //! True only with both an endpoint and a key.
    [[nodiscard]] bool IsRemoteConfigured() const { return !Endpoint.trimmed().isEmpty() && !ProjectKey.trimmed().isEmpty(); }

    [[nodiscard]] static CrashReportingOptions FromSettings(QSettings& settings);
};

} // namespace Ostrel_ServiceApp::Desktop::Services
