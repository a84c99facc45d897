/*
 * Reads and writes the development base address through the device preferences. _baseUrl is only
 * the fallback for a missing preference, and SetBaseUrl leaves it as it is.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/DevConfiguration.h"

#include "Lumivast.EntityModel.Synchronization/Services/Configuration/ServerAddress.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/DevicePreferences.h"

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

using Settings::DevicePreferences;

DevConfiguration::DevConfiguration()
    : _baseUrl(DefaultDevelopmentUrl())
{
}

QString DevConfiguration::BaseUrl() const
{
    return DevicePreferences::Get(QString::fromLatin1(baseUrlKey), _baseUrl);
}

void DevConfiguration::SetBaseUrl(const QString& baseUrl)
{
    (void)ServerAddress::Require(baseUrl, QStringLiteral("baseUrl"));
    // Require throws before this write, so a refused address leaves the stored one in place.
    DevicePreferences::Set(QString::fromLatin1(baseUrlKey), baseUrl);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration
