#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingKey.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QVariant>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

//! The value of one setting, read or defaulted, with its key.
class AppSettingValue
{
public:
    AppSettingValue(AppSettingKeyPtr key, QVariant value)
        : _key(std::move(key))
        , _value(std::move(value))
    {
    }

    [[nodiscard]] const AppSettingKeyPtr& Key() const noexcept { return _key; }

    //! The value as a T; throws InvalidOperationException "Tried to acces key {0} as a {1}. That
    //! key has a different Type!" when it is not one.
    template <typename T>
    [[nodiscard]] T GetValue() const
    {
        if (_value.metaType() != QMetaType::fromType<T>())
            throw Common::System::InvalidOperationException(
                QStringLiteral("Tried to acces key %1 as a %2. That key has a different Type!")
                    .arg(_key ? _key->ToString() : QString(), AppSettingKey::TypeText(typeid(T))));
        return _value.value<T>();
    }

private:
    AppSettingKeyPtr _key;
    QVariant _value;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
