#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/AppSettings.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/IAppSettingsService.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

//! Reads the settings from the AppSettings rows of the user's database through its sync-state
//! repository, every call anew. A user database whose entity registry or schema has no
//! AppSettings table holds no settings: every key then gives its default. Without a signed-in
//! user the reads fail with NoSignedInUserException.
class AppSettingsService final : public IAppSettingsService
{
public:
    //! Throws ArgumentNullException ("userService").
    explicit AppSettingsService(User::IUserServicePtr userService);

    [[nodiscard]] QCoro::Task<std::vector<AppSettingValue>>
    GetSettingsForKeys(std::vector<AppSettingKeyPtr> keys, bool returnDefaultValues = false) override;
    [[nodiscard]] QCoro::Task<AppSettingValue> Get(AppSettingKeyPtr key) override;

    //! The row's value when its implied type is the key's; otherwise (with the warning "Tried to
    //! load {row} for {key} but the types did not match! Implied Type of settings was {type}.")
    //! or without a row, the key's default. A text the key cannot parse fails.
    [[nodiscard]] static QVariant GetSettingsValue(const AppSettingKey& key,
                                                   const std::shared_ptr<Models::Database::User::AppSettings>& setting);

private:
    using Rows = std::vector<std::shared_ptr<Models::Database::User::AppSettings>>;

    //! The rows whose key is one of the keys; empty where the database keeps no settings.
    [[nodiscard]] QCoro::Task<Rows> ReadRows(QStringList keys);

    const User::IUserServicePtr _userService;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
