#pragma once

#include <QString>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

//! Preferences of the user interface kept on the device.
class UserSettings
{
public:
    UserSettings() = delete;

    static constexpr const char* isNumpadEnabledKey = "IsNumpadEnabled";

    //! True where it was never set.
    [[nodiscard]] static bool IsNumpadEnabled();
    static void SetIsNumpadEnabled(bool value);
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
