#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingKey.h"

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

//! A 32-bit integer setting, in decimal digits with an optional sign and surrounding blanks.
class IntAppSettingKey final : public AppSettingKey
{
public:
    IntAppSettingKey(QString key, qint32 defaultValue);

    [[nodiscard]] const std::type_info& Type() const override { return typeid(qint32); }
    [[nodiscard]] QVariant Parse(const QString& value) const override;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
