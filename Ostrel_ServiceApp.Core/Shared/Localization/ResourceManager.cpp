/*
 * Passes the key alone to TextTable::Find; the base name is only kept for BaseName and plays no
 * part in the lookup.
 */
#include "Ostrel_ServiceApp.Core/Shared/Localization/ResourceManager.h"

#include "Ostrel_ServiceApp.Core/Shared/Localization/TextTable.h"

namespace Ostrel_ServiceApp::Core::Shared::Localization {

ResourceManager::ResourceManager(QString baseName)
    : _baseName(std::move(baseName))
{
}

QString ResourceManager::GetString(const QString& name, const std::optional<QLocale>&) const
{
    return TextTable::Find(name);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
