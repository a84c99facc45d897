/*
 * Creates the key for the periodic sync interval on the first call and returns a reference to that
 * same shared object afterwards; the static is initialised once even when threads race.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingsKeys.h"

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

const std::shared_ptr<const IntAppSettingKey>& AppSettingsKeys::Synchronisation::PeriodicSyncIntervalInMinutes()
{
    static const std::shared_ptr<const IntAppSettingKey> key = std::make_shared<const IntAppSettingKey>(
        QStringLiteral("SynchronisationPeriodicSyncIntervalInMinutes"), DefaultPeriodicSyncInterval);
    return key;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
