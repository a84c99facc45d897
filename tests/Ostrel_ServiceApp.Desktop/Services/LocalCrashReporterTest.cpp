/*
 * Covers crash reports that are written to the local log, and the settings for a remote endpoint.
 * The first test sends exceptions and a message through the reporter and reads them back as log
 * entries. The second reads the options from an empty INI file, then from a filled one, and builds
 * a reporter from the latter to see what it logs about its configuration.
 */
#include "Ostrel_ServiceApp.Desktop/Services/LocalCrashReporter.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/LogCapture.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Ostrel_ServiceApp::Desktop::Services {
namespace {

using Lumivast::Common::Debugging::Severity;

TEST(LocalCrashReporterTest, ReportsAreEntriesOfTheLocalLog)
{
    Lumivast::Testing::LogCapture log;
    LocalCrashReporter reporter;

    reporter.CaptureException(std::make_exception_ptr(Lumivast::Common::System::InvalidOperationException(QStringLiteral("boom"))));
    reporter.CaptureMessage(QStringLiteral("Can't delete Blob for ID 7!"), Severity::Error);
    // A null exception pointer is accepted and still produces an entry, the third one counted
    // below.
    reporter.CaptureException(nullptr);

    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Severity, Severity::Error);
    EXPECT_TRUE(entries[0].Message.startsWith(QStringLiteral("Crash report: "))) << entries[0].Message.toStdString();
    EXPECT_TRUE(entries[0].Message.contains(QStringLiteral("InvalidOperationException: boom")));
    EXPECT_EQ(entries[1].Message, QStringLiteral("Crash report: Can't delete Blob for ID 7!"));
    EXPECT_EQ(entries[1].Severity, Severity::Error);
}

TEST(LocalCrashReporterTest, NothingIsBuiltInAndTheKeyIsNeverLogged)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);

    const CrashReportingOptions defaults = CrashReportingOptions::FromSettings(settings);
    EXPECT_FALSE(defaults.IsRemoteConfigured());
    EXPECT_TRUE(defaults.Endpoint.isEmpty());
    EXPECT_TRUE(defaults.ProjectKey.isEmpty());
    EXPECT_FALSE(CrashReportingOptions::AttachScreenshots);

    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
    // The key is put into the address as well as into its own setting, so logging the endpoint
    // unchanged would give it away.
    settings.setValue(QLatin1String(CrashReportingOptions::EndpointKey), QStringLiteral("https://%1@reports.example.invalid/42").arg(key));
    settings.setValue(QLatin1String(CrashReportingOptions::ProjectKeyKey), key);
    settings.setValue(QLatin1String(CrashReportingOptions::TracesSampleRateKey), QStringLiteral("7"));
    const CrashReportingOptions configured = CrashReportingOptions::FromSettings(settings);
    EXPECT_TRUE(configured.IsRemoteConfigured());
    EXPECT_DOUBLE_EQ(configured.TracesSampleRate, 0.3); // out of range: the default stays

    // Capturing starts only now, so the entries checked below come from the reporter's
    // constructor. It names the host but leaves out the key in front of it.
    Lumivast::Testing::LogCapture log;
    const LocalCrashReporter reporter(configured);
    EXPECT_TRUE(log.Contains(QStringLiteral("reports.example.invalid")));
    EXPECT_FALSE(log.Contains(key));
}

} // namespace
} // namespace Ostrel_ServiceApp::Desktop::Services
