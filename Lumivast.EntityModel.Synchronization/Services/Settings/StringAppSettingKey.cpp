/*
 * Wraps the default text in a QVariant for the base class; stored text needs no conversion, so
 * parsing cannot fail.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Settings/StringAppSettingKey.h"

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

StringAppSettingKey::StringAppSettingKey(QString key, QString defaultValue)
    : AppSettingKey(std::move(key), QVariant(std::move(defaultValue)))
{
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
