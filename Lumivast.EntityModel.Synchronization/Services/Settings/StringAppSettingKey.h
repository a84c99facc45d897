#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingKey.h"

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

//! A text setting: the stored text as it is.
class StringAppSettingKey final : public AppSettingKey
{
public:
    StringAppSettingKey(QString key, QString defaultValue);

    [[nodiscard]] const std::type_info& Type() const override { return typeid(QString); }
    [[nodiscard]] QVariant Parse(const QString& value) const override { return QVariant(value); }
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
