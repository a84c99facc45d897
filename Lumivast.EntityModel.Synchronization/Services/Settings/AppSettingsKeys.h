#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Settings/IntAppSettingKey.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

//! The engine's settings.
class AppSettingsKeys
{
public:
    AppSettingsKeys() = delete;

    //! Minutes between two periodic synchronisations when nothing else is stored.
    static constexpr qint32 DefaultPeriodicSyncInterval = 30;

    class Synchronisation
    {
    public:
        Synchronisation() = delete;

        //! "SynchronisationPeriodicSyncIntervalInMinutes", default 30.
        [[nodiscard]] static const std::shared_ptr<const IntAppSettingKey>& PeriodicSyncIntervalInMinutes();
    };
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
