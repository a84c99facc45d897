/*
 * Maps a setting's type text to a C++ type by its lower-cased form, so "Integer" and "INTEGER"
 * both give qint32.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/AppSettingsExtenstions.h"

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

const std::type_info& AppSettingsExtenstions::GetSettingsType(const AppSettings& appSettings)
{
    const QString type = appSettings.AppSettingsType.toLower();
    if (type == QLatin1String("bool"))
        return typeid(bool);
    if (type == QLatin1String("double"))
        return typeid(double);
    if (type == QLatin1String("integer"))
        return typeid(qint32);
    // Unmatched text does not fail: "boolean" ends here and is treated as text, like a missing
    // type.
    return typeid(QString);
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User
