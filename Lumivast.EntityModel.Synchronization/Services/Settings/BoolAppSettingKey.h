#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingKey.h"

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

//! A boolean setting: "True" or "False" in any letter case.
class BoolAppSettingKey final : public AppSettingKey
{
public:
    BoolAppSettingKey(QString key, bool defaultValue);

    [[nodiscard]] const std::type_info& Type() const override { return typeid(bool); }
    [[nodiscard]] QVariant Parse(const QString& value) const override;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
