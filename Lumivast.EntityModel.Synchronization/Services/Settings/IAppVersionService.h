#pragma once

#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

//! The version of the running application, as the version header reports it.
class IAppVersionService
{
public:
    virtual ~IAppVersionService() = default;

    [[nodiscard]] virtual QString GetAppVersion() const = 0;

protected:
    IAppVersionService() = default;
    IAppVersionService(const IAppVersionService&) = default;
    IAppVersionService& operator=(const IAppVersionService&) = default;
};

using IAppVersionServicePtr = std::shared_ptr<IAppVersionService>;

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
