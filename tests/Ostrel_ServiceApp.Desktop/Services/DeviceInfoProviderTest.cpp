/*
 * Tests the device facts and their two output forms, JSON and an HTML table, along with the
 * helpers for labels and version numbers. Firmware values come from small files that the tests
 * write into a temporary folder, and settings go to an INI file there, so the results don't depend
 * on the machine's own firmware data or on earlier runs.
 */
#include "Ostrel_ServiceApp.Desktop/Services/DeviceInfoProvider.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Ostrel_ServiceApp::Desktop::Services::DeviceInfoProvider;

namespace {

// The order counts: both the provider's list and the JSON text are compared with it.
const QStringList Keys = {
    QStringLiteral("AppUptime"),         QStringLiteral("AppMemoryUsageInMB"), QStringLiteral("AppMemoryUsageLevel"),
    QStringLiteral("AvailableMemoryInMB"), QStringLiteral("DeviceFamily"),     QStringLiteral("DeviceModel"),
    QStringLiteral("DeviceOemName"),     QStringLiteral("FirstUseTime"),       QStringLiteral("LaunchCount"),
    QStringLiteral("LastLaunchTime"),    QStringLiteral("OperatingSystemArchitecture"), QStringLiteral("OsBuild"),
    QStringLiteral("OsName"),            QStringLiteral("OsVersion"),
};

// A device whose firmware data lies in a folder of the test.
class DeviceInfoProviderTest : public ::testing::Test
{
protected:
    QTemporaryDir temporary;
    std::shared_ptr<QSettings> settings =
        std::make_shared<QSettings>(temporary.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QString dmi = temporary.filePath(QStringLiteral("dmi"));

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dmi)); }
    // Writes one firmware value with a line break at its end. The tests expect the values without
    // it, so the provider has to trim what it reads.
    void Dmi(const QString& name, const QByteArray& value)
    {
        QFile file(dmi + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value + '\n');
    }
    DeviceInfoProvider Provider() const { return DeviceInfoProvider(settings, dmi); }
};

} // namespace

TEST(DeviceInfoLabelTest, LabelsKeepRunsOfCapitalsAndLowerTheOtherWords)
{
    const std::pair<const char*, const char*> cases[] = {
        {"AppMemoryUsageInMB", "App memory usage in MB"},
        {"DeviceOemName", "Device oem name"},
        {"OperatingSystemArchitecture", "Operating system architecture"},
        {"OsBuild", "Os build"},
        {"AppUptime", "App uptime"},
        {"HTMLTable", "HTML table"},
        {"Version2Beta", "Version 2 beta"}, {"Size64kB", "Size 64k b"},
        {"IAmHere", "I am here"},
        {"", ""},
    };
    for (const auto& [key, label] : cases)
        EXPECT_EQ(DeviceInfoProvider::FromPascalCase(QString::fromLatin1(key)), QString::fromLatin1(label)) << key;
}

TEST(DeviceInfoVersionTest, PackedVersionsAreReadInSixteenBitParts)
{
    // Each part takes 16 bits, the first one the highest: 10 * 2^48 + 0 * 2^32 + 19041 * 2^16 + 1
    // = 2814751014977537.
    const QString packed = QString::number(DeviceInfoProvider::PackVersion(10, 0, 19041, 1));
    EXPECT_EQ(packed, QStringLiteral("2814751014977537"));
    EXPECT_EQ(DeviceInfoProvider::FormatPackedVersion(packed, 3), QStringLiteral("10.0.19041"));
    EXPECT_EQ(DeviceInfoProvider::FormatPackedVersion(packed, 4), QStringLiteral("10.0.19041.1"));
    // The input must be one unsigned decimal number; a dotted version and a negative number are
    // both refused.
    EXPECT_THROW((void)DeviceInfoProvider::FormatPackedVersion(QStringLiteral("10.0"), 4),
                 Lumivast::Common::System::FormatException);
    EXPECT_THROW((void)DeviceInfoProvider::FormatPackedVersion(QStringLiteral("-1"), 4),
                 Lumivast::Common::System::FormatException);
}

TEST_F(DeviceInfoProviderTest, FourteenFactsInTheirOrderAsCompactJson)
{
    // Name and SKU are both present here, and the model is expected to be the name; the SKU is
    // just the fallback.
    Dmi(QStringLiteral("product_name"), "Field Tablet 7");
    Dmi(QStringLiteral("product_sku"), "SKU-1");
    Dmi(QStringLiteral("sys_vendor"), "Acme");
    const DeviceInfoProvider provider = Provider();

    const QString json = provider.GetDeviceInformationAsJson();
    EXPECT_FALSE(json.contains(u'\n'));
    QStringList order;
    for (const auto& [key, value] : provider.GetAllInformationWithoutReflection())
        order << key;
    EXPECT_EQ(order, Keys);
    // Starts below zero so that a first key at any position passes. The order is checked in the
    // raw text because QJsonObject sorts its keys and would hide it.
    qsizetype previous = -1;
    for (const QString& key : Keys) {
        const qsizetype at = json.indexOf(u'"' + key + QStringLiteral("\":"));
        EXPECT_GT(at, previous) << key.toStdString();
        previous = at;
    }

    const QJsonObject facts = QJsonDocument::fromJson(json.toUtf8()).object();
    EXPECT_EQ(facts.size(), 14);
    EXPECT_EQ(facts[QStringLiteral("DeviceModel")].toString(), QStringLiteral("Field Tablet 7"));
    EXPECT_EQ(facts[QStringLiteral("DeviceOemName")].toString(), QStringLiteral("Acme"));
    // Without app-use tracking.
    EXPECT_EQ(facts[QStringLiteral("LaunchCount")].toString(), QStringLiteral("0"));
    // Without tracking, these facts still carry a fixed text instead of being left out, so the
    // count of 14 holds.
    EXPECT_EQ(facts[QStringLiteral("AppUptime")].toString(), QStringLiteral("-10675199.02:48:05.4775808"));
    EXPECT_EQ(facts[QStringLiteral("LastLaunchTime")].toString(), QStringLiteral("01/01/0001 00:00:00"));
    EXPECT_EQ(facts[QStringLiteral("DeviceFamily")].toString(), QStringLiteral("Linux.Desktop"));
    EXPECT_GT(facts[QStringLiteral("AppMemoryUsageInMB")].toString().replace(u',', u'.').toDouble(), 0.0);
    EXPECT_FALSE(facts[QStringLiteral("OsName")].toString().isEmpty());
    EXPECT_TRUE(facts[QStringLiteral("OsBuild")].toString().startsWith(facts[QStringLiteral("OsVersion")].toString()));

    // The first use is stored once and read back on later calls.
    const QString firstUse = facts[QStringLiteral("FirstUseTime")].toString();
    EXPECT_TRUE(settings->contains(QStringLiteral("FirstUseTime")));
    // A second call must give the stored time again, not the current one.
    EXPECT_EQ(provider.GetAllInformationWithoutReflection()[QStringLiteral("FirstUseTime")], firstUse);
}

TEST_F(DeviceInfoProviderTest, ADeviceWithoutProductNameReportsItsSku)
{
    Dmi(QStringLiteral("product_sku"), "SKU-77");
    // There is no product_name file in this test, so the SKU takes its place.
    EXPECT_EQ(Provider().GetAllInformationWithoutReflection()[QStringLiteral("DeviceModel")], QStringLiteral("SKU-77"));
}

TEST_F(DeviceInfoProviderTest, TheHtmlTableHasTheFixedFrameAndEscapedValues)
{
    Dmi(QStringLiteral("product_name"), "<script>alert(\"x\")</script>");
    Dmi(QStringLiteral("sys_vendor"), "Smith & Sons");
    const QString html = Provider().GetDeviceInformationAsHtmlTable();
    // Compares the frame to the exact whitespace, including the blank after a closing cell. It
    // runs into the first row, which also fixes App uptime as the first fact.
    EXPECT_TRUE(html.startsWith(QStringLiteral(
        "\r\n<html>\r\n<head>\r\n<style>\r\ntable, th, td {\r\n\tborder: 1px solid black;\r\n\tborder-collapse: "
        "collapse;\r\n}\r\n</style>\r\n</head>\r\n<body>\r\n<table>\r\n\t<tr>\r\n\t\t<th>Key</th>\r\n\t\t<th>Value</th> "
        "\r\n\t</tr>\r\n\r\n<tr>\r\n\t<td>App uptime</td>\r\n\t<td>-10675199.02:48:05.4775808</td> \r\n</tr>\r\n")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</td> \r\n</tr>\r\n</table></body></html>")));
    // Counts the fact rows alone: the heading row is indented and has th cells, so it doesn't
    // match.
    EXPECT_EQ(html.count(QStringLiteral("\r\n<tr>\r\n\t<td>")), 14);
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<td>Device model</td>\r\n\t<td>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Smith &amp; Sons</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
}

TEST(DeviceInfoAppVersionTest, TheVersionHasFourParts)
{
    // The application version is global to the process, so it's put back at the end for the tests
    // that follow.
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2"));
    // A version of three parts is filled up with a zero; one that has four parts stays as it is.
    EXPECT_EQ(DeviceInfoProvider().GetAppVersion(), QStringLiteral("1.4.2.0"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.1.17"));
    EXPECT_EQ(DeviceInfoProvider().GetAppVersion(), QStringLiteral("2.0.1.17"));
    QCoreApplication::setApplicationVersion(before);
}
