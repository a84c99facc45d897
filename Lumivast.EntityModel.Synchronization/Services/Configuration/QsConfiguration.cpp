/*
 * Takes over a new base address for this instance once Require has accepted it; a refused one
 * throws and changes nothing.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/QsConfiguration.h"

#include "Lumivast.EntityModel.Synchronization/Services/Configuration/ServerAddress.h"

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

void QsConfiguration::SetBaseUrl(const QString& baseUrl)
{
    (void)ServerAddress::Require(baseUrl, QStringLiteral("baseUrl"));
    _baseUrl = baseUrl;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration
