#pragma once

#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

//! Which server the engine talks to: the base address, the fixed endpoint paths and the texts
//! that name the build variant. Components read it whenever they need a value; only the shared
//! HTTP client takes the base address once, when it is created.
class IAppConfiguration
{
public:
    virtual ~IAppConfiguration() = default;

    //! Scheme, host and trailing "/"; null while none is known.
    [[nodiscard]] virtual QString BaseUrl() const = 0;
    [[nodiscard]] virtual QString LoginUrl() const = 0;
    [[nodiscard]] virtual QString LogoutUrl() const = 0;
    [[nodiscard]] virtual QString RefreshUrl() const = 0;
    [[nodiscard]] virtual QString ChangePasswordUrl() const = 0;
    [[nodiscard]] virtual QString ResetPasswordUrl() const = 0;
    //! The path under which blob files are loaded and stored.
    [[nodiscard]] virtual QString BlobUrl() const = 0;
    [[nodiscard]] virtual QString AppLogs() const = 0;
    //! The long name of the build variant.
    [[nodiscard]] virtual QString VersionVariantString() const = 0;
    //! The short name of the build variant, appended to the version header.
    [[nodiscard]] virtual QString ShortVersionVariantString() const = 0;
    [[nodiscard]] virtual bool IsDevAreaVisible() const = 0;
    [[nodiscard]] virtual QString MetaServerUrl() const = 0;

protected:
    IAppConfiguration() = default;
    IAppConfiguration(const IAppConfiguration&) = default;
    IAppConfiguration& operator=(const IAppConfiguration&) = default;
};

using IAppConfigurationPtr = std::shared_ptr<IAppConfiguration>;

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration
