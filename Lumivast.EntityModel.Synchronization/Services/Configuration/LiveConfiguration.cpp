/*
 * Checks a new base address and keeps it in this instance; Require throws before the assignment,
 * so a refused address leaves the previous one.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/LiveConfiguration.h"

#include "Lumivast.EntityModel.Synchronization/Services/Configuration/ServerAddress.h"

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

void LiveConfiguration::SetBaseUrl(const QString& baseUrl)
{
    (void)ServerAddress::Require(baseUrl, QStringLiteral("baseUrl"));
    _baseUrl = baseUrl;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration
