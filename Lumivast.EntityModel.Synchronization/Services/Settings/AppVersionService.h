#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Settings/IAppVersionService.h"

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

//! The application's version as the application object reports it
//! (QCoreApplication::applicationVersion), read on every call.
class AppVersionService final : public IAppVersionService
{
public:
    AppVersionService() = default;

    [[nodiscard]] QString GetAppVersion() const override;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
