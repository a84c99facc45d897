#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingValue.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

//! Typed application settings, read from the signed-in user's database.
class IAppSettingsService
{
public:
    virtual ~IAppSettingsService() = default;

    //! One value per key, in the order of the keys; a key without a usable row gives its
    //! default. returnDefaultValues changes nothing.
    [[nodiscard]] virtual QCoro::Task<std::vector<AppSettingValue>>
    GetSettingsForKeys(std::vector<AppSettingKeyPtr> keys, bool returnDefaultValues = false) = 0;
    [[nodiscard]] virtual QCoro::Task<AppSettingValue> Get(AppSettingKeyPtr key) = 0;

protected:
    IAppSettingsService() = default;
    IAppSettingsService(const IAppSettingsService&) = delete;
    IAppSettingsService& operator=(const IAppSettingsService&) = delete;
};

using IAppSettingsServicePtr = std::shared_ptr<IAppSettingsService>;

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
