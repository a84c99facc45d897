/*
 * Collects facts about the application, the process and the machine and renders them as JSON or as
 * an HTML table. Both renderings start from GetAllInformationWithoutReflection, which reads
 * settings, /proc, DMI files and QSysInfo anew on each call and adds the facts in output order.
 * Readings that fail become NaN or empty text instead of exceptions, so one absent source does not
 * stop the others. The kernel version travels as one packed decimal number, which PackVersion
 * builds and FormatPackedVersion splits again.
 */
#include "Ostrel_ServiceApp.Desktop/Services/DeviceInfoProvider.h"

#include "Lumivast.Common/Serializing/Json/JsonConverter.h"
#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QVersionNumber>

#include <sys/resource.h>

#include <charconv>
#include <cmath>

namespace Ostrel_ServiceApp::Desktop::Services {

using Lumivast::Common::System::DateTime;
using Lumivast::Common::System::TimeSpan;

namespace {

// One 16-bit version field; it serves both as the mask when packing and unpacking and as the
// ceiling for parsed kernel numbers.
constexpr std::uint64_t PartMask = 0xFFFF;

// A memory amount in bytes as megabytes in single precision, in the current culture's shortest
// general form.
QString Megabytes(double bytes)
{
    // The narrowing to float decides the text: to_chars writes the fewest digits that read back as
    // the same float, so 1572864 bytes give "1.5", or "1,5" where the culture uses a comma. NaN
    // comes out as text too.
    const float megabytes = static_cast<float>(bytes) / 1024.0f / 1024.0f;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, megabytes);
    // to_chars writes no terminating zero, so the length has to come from the returned end
    // pointer.
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    return text.replace(u'.', QLocale().decimalPoint());
}

// A "Name:   1234 kB" line of a /proc file, in bytes; NaN when it is not there.
double ProcKilobytes(const QString& path, const QByteArray& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nan("");
    // The colon belongs to the prefix so that a longer field name starting with the same letters
    // does not match.
    const QByteArray prefix = name + ':';
    // Files under /proc report a size of zero, so the content is read to its end instead of by
    // size.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        bool ok = false;
        // For "VmRSS:   1234 kB" the rest trims to "1234 kB", its first word is 1234, and the
        // result is 1263616 bytes. An empty rest leaves ok false and gives NaN.
        const double kilobytes = line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble(&ok);
        return ok ? kilobytes * 1024.0 : std::nan("");
    }
    return std::nan("");
}

// The limit of the process's address space, else the memory of the machine.
double MemoryLimit(const QString& procFolder)
{
    rlimit limit{};
    // An unlimited address space is no usable bound, so that case and a failed query both fall
    // through to MemTotal.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<double>(limit.rlim_cur);
    return ProcKilobytes(QDir(procFolder).filePath(QStringLiteral("meminfo")), "MemTotal");
}

// Grades usage by its share of the limit, testing the highest threshold first: 600 of 1000 is 0.6,
// which misses 1.0 and 0.8 and gives "Medium". A share exactly on a threshold belongs to the
// higher level.
QString UsageLevel(double usage, double limit)
{
    // Written as a negation because comparisons with NaN are false: an unknown limit lands here
    // together with zero, which must not become the divisor.
    if (!(limit > 0) || std::isnan(usage))
        return QStringLiteral("Low");
    const double share = usage / limit;
    if (share >= 1.0)
        return QStringLiteral("OverLimit");
    if (share >= 0.8)
        return QStringLiteral("High");
    if (share >= 0.5)
        return QStringLiteral("Medium");
    return QStringLiteral("Low");
}

// Names outside the list pass through unchanged, so an unfamiliar processor is still reported.
QString ArchitectureName(const QString& cpu)
{
    if (cpu == QLatin1String("x86_64"))
        return QStringLiteral("X64");
    if (cpu == QLatin1String("i386") || cpu == QLatin1String("i686"))
        return QStringLiteral("X86");
    if (cpu == QLatin1String("arm64"))
        return QStringLiteral("Arm64");
    if (cpu == QLatin1String("arm"))
        return QStringLiteral("Arm");
    return cpu;
}

// The kernel version ("6.1.0-18-amd64") packed as major, minor, build and revision.
QString PackedKernelVersion()
{
    // Build and revision are optional groups: "6.1.0-18-amd64" gives 6, 1, 0 and 18, while "6.8"
    // leaves the last two empty, which convert to 0.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?(?:-(\\d+))?"));
    const QRegularExpressionMatch match = pattern.match(QSysInfo::kernelVersion());
    std::uint64_t parts[4] = {0, 0, 0, 0};
    // Group 0 is the whole match, hence i + 1. Clamping before packing turns 70000 into 65535;
    // PackVersion's mask alone would turn it into 4464. Without a match the version stays 0.0.0.0.
    for (int i = 0; i < 4 && match.hasMatch(); ++i)
        parts[i] = std::min<std::uint64_t>(match.captured(i + 1).toULongLong(), PartMask);
    return QString::number(DeviceInfoProvider::PackVersion(parts[0], parts[1], parts[2], parts[3]));
}

QString Capitalised(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// Works character by character in one pass, so the ampersand of an inserted entity is not escaped
// a second time.
QString HtmlEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': escaped += QLatin1String("&amp;"); break;
        case u'<': escaped += QLatin1String("&lt;"); break;
        case u'>': escaped += QLatin1String("&gt;"); break;
        case u'"': escaped += QLatin1String("&quot;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

DeviceInfoProvider::DeviceInfoProvider(std::shared_ptr<QSettings> settings, QString dmiFolder, QString procFolder)
    : _settings(settings ? std::move(settings) : std::make_shared<QSettings>())
    , _dmiFolder(std::move(dmiFolder))
    , _procFolder(std::move(procFolder))
{
}

DeviceInfoProvider::~DeviceInfoProvider() = default;

QString DeviceInfoProvider::GetAppVersion() const
{
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version.segmentAt(0))
        .arg(version.segmentAt(1))
        .arg(version.segmentAt(2))
        .arg(version.segmentAt(3));
}

// An unreadable entry gives empty text, which the device model uses as its signal to try another
// entry. Trimming removes the newline that ends such files.
QString DeviceInfoProvider::ReadDmi(const QString& name) const
{
    QFile file(QDir(_dmiFolder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("");
    return QString::fromUtf8(file.readAll()).trimmed();
}

DeviceInfoProvider::Facts DeviceInfoProvider::GetAllInformationWithoutReflection() const
{
    // The first start is stored once; later starts read it back.
    const QString firstUseKey = QString::fromLatin1(FirstUseTimeKey);
    // This makes the first call write to the settings although the method is const. The UTC text
    // ends in "Z", so it reads back as UTC.
    if (!_settings->contains(firstUseKey))
        _settings->setValue(firstUseKey, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    // Reading back even a value just written makes the first call report the same whole-second
    // time as later ones.
    const QDateTime firstUse = QDateTime::fromString(_settings->value(firstUseKey).toString(), Qt::ISODate);

    const double usage = ProcKilobytes(QDir(_procFolder).filePath(QStringLiteral("self/status")), "VmRSS");
    const double limit = MemoryLimit(_procFolder);
    const QString productName = ReadDmi(QStringLiteral("product_name"));
    const QString packedVersion = PackedKernelVersion();

    // The order of the Add calls is the order of the JSON members and table rows.
    Facts facts;
    // App-use tracking never runs here, so uptime, launch count and last launch keep the values
    // an untracked app reports.
    facts.Add(QStringLiteral("AppUptime"), TimeSpan::MinValue.ToString());
    facts.Add(QStringLiteral("AppMemoryUsageInMB"), Megabytes(usage));
    facts.Add(QStringLiteral("AppMemoryUsageLevel"), UsageLevel(usage, limit));
    facts.Add(QStringLiteral("AvailableMemoryInMB"), Megabytes(limit));
    facts.Add(QStringLiteral("DeviceFamily"), Capitalised(QSysInfo::kernelType()) + QStringLiteral(".Desktop"));
    // The SKU is read only when the firmware names no product.
    facts.Add(QStringLiteral("DeviceModel"), productName.isEmpty() ? ReadDmi(QStringLiteral("product_sku")) : productName);
    facts.Add(QStringLiteral("DeviceOemName"), ReadDmi(QStringLiteral("sys_vendor")));
    facts.Add(QStringLiteral("FirstUseTime"), DateTime::FromQDateTime(firstUse.toUTC()).ToString());
    facts.Add(QStringLiteral("LaunchCount"), QStringLiteral("0"));
    facts.Add(QStringLiteral("LastLaunchTime"), DateTime::MinValue.ToString());
    facts.Add(QStringLiteral("OperatingSystemArchitecture"), ArchitectureName(QSysInfo::currentCpuArchitecture()));
    facts.Add(QStringLiteral("OsBuild"), FormatPackedVersion(packedVersion, 4));
    facts.Add(QStringLiteral("OsName"), QSysInfo::prettyProductName());
    facts.Add(QStringLiteral("OsVersion"), FormatPackedVersion(packedVersion, 3));
    return facts;
}

QString DeviceInfoProvider::GetDeviceInformationAsJson() const
{
    return QString::fromUtf8(Lumivast::Common::Serializing::Json::JsonConverter::Serialize(
        GetAllInformationWithoutReflection()));
}

QString DeviceInfoProvider::GetDeviceInformationAsHtmlTable() const
{
    QString html = QStringLiteral(
        "\r\n<html>\r\n<head>\r\n<style>\r\ntable, th, td {\r\n\tborder: 1px solid black;\r\n"
        "\tborder-collapse: collapse;\r\n}\r\n</style>\r\n</head>\r\n<body>\r\n<table>\r\n\t<tr>\r\n"
        "\t\t<th>Key</th>\r\n\t\t<th>Value</th> \r\n\t</tr>\r\n");
    const Facts facts = GetAllInformationWithoutReflection();
    for (const auto& [key, value] : facts) {
        html += QStringLiteral("\r\n<tr>\r\n\t<td>") + HtmlEscaped(FromPascalCase(key))
            + QStringLiteral("</td>\r\n\t<td>") + HtmlEscaped(value) + QStringLiteral("</td> \r\n</tr>\r\n");
    }
    html += QStringLiteral("</table></body></html>");
    return html;
}

// Splits the key into words, lowers all but the exceptions and capitalises the first letter of the
// label. The lookahead in the pattern ends a run of capitals before a capitalised word, so
// "PDFFile" splits into "PDF" and "File" and becomes "PDF file".
QString DeviceInfoProvider::FromPascalCase(const QString& key)
{
    static const QRegularExpression words(
        QStringLiteral("[\\p{Lu}]?[\\p{Ll}]+|[0-9]+[\\p{Ll}]*|[\\p{Lu}]+(?=[\\p{Lu}][\\p{Ll}]|[0-9]|\\b)|[\\p{Lo}]+"));
    QStringList parts;
    QRegularExpressionMatchIterator it = words.globalMatch(key);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString word = match.captured();
        const qsizetype start = match.capturedStart();
        // A single capital does not count as an abbreviation, so "PartA" becomes "Part a"; only
        // "I" is exempt by name.
        const bool allUpper = word.size() > 1 && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isUpper(); });
        // A word that already follows a blank in the key keeps its case.
        const bool afterBlank = start > 0 && key.at(start - 1) == u' ';
        parts << ((allUpper || afterBlank || word == QLatin1String("I")) ? word : QLocale().toLower(word));
    }
    const QString label = parts.join(u' ');
    return label.isEmpty() ? label : QLocale().toUpper(label.left(1)) + label.mid(1);
}

// Each part is masked before shifting so that an oversized one cannot spill into its neighbour;
// 65536 is stored as 0.
std::uint64_t DeviceInfoProvider::PackVersion(std::uint64_t major, std::uint64_t minor, std::uint64_t build,
                                              std::uint64_t revision)
{
    return ((major & PartMask) << 48) | ((minor & PartMask) << 32) | ((build & PartMask) << 16) | (revision & PartMask);
}

QString DeviceInfoProvider::FormatPackedVersion(const QString& packed, int parts)
{
    bool ok = false;
    // Empty text and numbers beyond 64 bits clear ok as well and end in the exception.
    const std::uint64_t value = packed.trimmed().toULongLong(&ok);
    if (!ok)
        throw Lumivast::Common::System::FormatException(
            QStringLiteral("The version %1 is no unsigned 64-bit number.").arg(packed));
    QStringList text;
    // The shifts run 48, 32, 16, 0, so the major part comes first. More than four parts are cut to
    // four; zero or fewer give empty text.
    for (int i = 0; i < parts && i < 4; ++i)
        text << QString::number((value >> (48 - 16 * i)) & PartMask);
    return text.join(u'.');
}

} // namespace Ostrel_ServiceApp::Desktop::Services
