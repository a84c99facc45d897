#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IAppConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IWriteableAppConfiguration.h"

namespace Lumivast::EntityModel::Synchronization::Services {

//! The endpoint paths every server environment shares; an environment supplies its base
//! address and its variant texts.
class BaseConfiguration : public Configuration::IAppConfiguration,
                          public Configuration::IWriteableAppConfiguration
{
public:
    [[nodiscard]] QString LoginUrl() const override { return QStringLiteral("/api/auth/login"); }
    [[nodiscard]] QString LogoutUrl() const override { return QStringLiteral("/api/auth/logout"); }
    [[nodiscard]] QString RefreshUrl() const override { return QStringLiteral("/api/auth/refresh"); }
    [[nodiscard]] QString ChangePasswordUrl() const override
    {
        return QStringLiteral("/api/auth/password/change");
    }
    [[nodiscard]] QString ResetPasswordUrl() const override
    {
        return QStringLiteral("/api/auth/password/reset");
    }
    [[nodiscard]] QString BlobUrl() const override { return QStringLiteral("/api/blobs/raw/"); }
    [[nodiscard]] QString AppLogs() const override { return QStringLiteral("/api/applogs"); }

protected:
    BaseConfiguration() = default;

    //! The address of the meta server, the same for every environment.
    [[nodiscard]] static QString DefaultMetaServerUrl()
    {
        return QStringLiteral("https://meta.master-data.example/");
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Services
