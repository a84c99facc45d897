/*
 * Maps the numpad preference to one boolean entry of the device preferences. Reader and writer
 * share the key constant; changing its text would leave values already stored unread.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Settings/UserSettings.h"

#include "Lumivast.EntityModel.Synchronization/Services/Settings/DevicePreferences.h"

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

bool UserSettings::IsNumpadEnabled()
{
    return DevicePreferences::Get(QString::fromLatin1(isNumpadEnabledKey), true);
}

void UserSettings::SetIsNumpadEnabled(bool value)
{
    DevicePreferences::Set(QString::fromLatin1(isNumpadEnabledKey), value);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
