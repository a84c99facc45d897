/*
 * Holds what the typed setting keys share: the name, the default value and a readable text form.
 * The overloaded factory picks the boolean or integer subclass from the type of the default, while
 * value type and parsing come from the subclasses through virtual calls.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingKey.h"

#include "Lumivast.EntityModel.Synchronization/Services/Settings/BoolAppSettingKey.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/IntAppSettingKey.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"


namespace Lumivast::EntityModel::Synchronization::Services::Settings {

AppSettingKey::AppSettingKey(QString key, QVariant defaultValue)
    : _key(std::move(key))
    , _defaultValue(std::move(defaultValue))
{
}

std::shared_ptr<BoolAppSettingKey> AppSettingKey::Create(QString key, bool defaultValue)
{
    return std::make_shared<BoolAppSettingKey>(std::move(key), defaultValue);
}

std::shared_ptr<IntAppSettingKey> AppSettingKey::Create(QString key, qint32 defaultValue)
{
    return std::make_shared<IntAppSettingKey>(std::move(key), defaultValue);
}

QString AppSettingKey::TypeText(const std::type_info& type)
{
    if (type == typeid(bool))
        return QStringLiteral("Boolean");
    if (type == typeid(qint32))
        return QStringLiteral("Int32");
    if (type == typeid(double))
        return QStringLiteral("Double");
    if (type == typeid(QString))
        return QStringLiteral("String");
    // A type without a short name above, such as qint64, is shown by its full type name.
    return Common::System::FullTypeName(type);
}

QString AppSettingKey::ToString() const
{
    // typeid of a dereferenced polymorphic object gives the dynamic class, so an integer key
    // prints its own class name, not the base's.
    const std::type_info& self = typeid(*this);
    // One arg call replaces all the places in a single pass, so a key or default that itself
    // contains %1 is left as it is.
    return QStringLiteral("%1(%2=%3, %4=%5, %6=%7)")
        .arg(Common::System::ShortTypeName(self), QStringLiteral("Key"), _key, QStringLiteral("Type"),
             TypeText(Type()), QStringLiteral("DefaultValue"),
             _defaultValue.typeId() == QMetaType::Bool ? (_defaultValue.toBool() ? QStringLiteral("True")
                                                                                 : QStringLiteral("False"))
                                                       : _defaultValue.toString());
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
