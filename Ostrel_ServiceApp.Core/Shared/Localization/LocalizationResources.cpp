/*
 * Builds one manager over the string table on the first call, which the language makes
 * thread-safe, and returns it thereafter.
 */
#include "Ostrel_ServiceApp.Core/Shared/Localization/LocalizationResources.h"

#include "Ostrel_ServiceApp.Core/Shared/Localization/TextTable.h"

namespace Ostrel_ServiceApp::Core::Shared::Localization {

const ResourceManager& LocalizationResources::Instance()
{
    static const ResourceManager manager(TextTable::ResourceName.toString());
    return manager;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
