#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/AppSettings.h"

#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

class AppSettingsExtenstions
{
public:
    AppSettingsExtenstions() = delete;

    //! The value type a row implies by its type text, in any letter case: "bool" is bool,
    //! "double" double, "integer" qint32, anything else (none included) QString.
    [[nodiscard]] static const std::type_info& GetSettingsType(const AppSettings& appSettings);
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User
