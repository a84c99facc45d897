#pragma once

#include "Lumivast.Common/Collection/OrderedMap.h"
#include "Lumivast.EntityModel.Synchronization/Services/DeviceInfo/IDeviceInfoProvider.h"

#include <QString>

#include <cstdint>
#include <memory>

class QSettings;

namespace Ostrel_ServiceApp::Desktop::Services {

//! The application's version and fourteen facts about the device and the running process, as
//! compact JSON or as a small HTML table, for the rows of the exception log. Every call collects
//! the facts anew from Linux: QSysInfo, the firmware's product data under /sys/class/dmi/id, the
//! process status under /proc and the first-use time kept in the settings. Stateless otherwise.
class DeviceInfoProvider final : public Lumivast::EntityModel::Synchronization::Services::DeviceInfo::IDeviceInfoProvider
{
public:
    using Facts = Lumivast::Common::Collection::OrderedMap<QString, QString>;

    static constexpr const char* FirstUseTimeKey = "FirstUseTime";

    //! `settings` none: the default QSettings; the folders can point at copies for tests.
    explicit DeviceInfoProvider(std::shared_ptr<QSettings> settings = nullptr,
                                QString dmiFolder = QStringLiteral("/sys/class/dmi/id"),
                                QString procFolder = QStringLiteral("/proc"));
    ~DeviceInfoProvider() override;

    //! The application's version as "{0}.{1}.{2}.{3}" (missing parts are 0).
    [[nodiscard]] QString GetAppVersion() const override;
    //! One JSON object, the facts in their fixed order, without indentation.
    [[nodiscard]] QString GetDeviceInformationAsJson() const override;
    //! An HTML document with a table of label and value per fact; labels and values are
    //! HTML-escaped (& < > ").
    [[nodiscard]] QString GetDeviceInformationAsHtmlTable() const override;

    //! The facts in their fixed order, AppUptime first, OsVersion last.
    [[nodiscard]] Facts GetAllInformationWithoutReflection() const;

    //! The label of a key: "AppMemoryUsageInMB" gives "App memory usage in MB".
    [[nodiscard]] static QString FromPascalCase(const QString& key);
    //! A packed version (four 16-bit parts from the top: major, minor, build, revision) given as
    //! decimal text, written with its first `parts` parts ("10.0.19041.1"). Throws
    //! FormatException for a text that is no unsigned 64-bit decimal number.
    [[nodiscard]] static QString FormatPackedVersion(const QString& packed, int parts);
    [[nodiscard]] static std::uint64_t PackVersion(std::uint64_t major, std::uint64_t minor,
                                                   std::uint64_t build, std::uint64_t revision);

private:
    [[nodiscard]] QString ReadDmi(const QString& name) const;

    std::shared_ptr<QSettings> _settings;
    QString _dmiFolder;
    QString _procFolder;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
