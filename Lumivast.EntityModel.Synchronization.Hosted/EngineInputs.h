#pragma once

#include "Lumivast.EntityModel.Synchronization/BaseAppEntityDefinition.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobPathService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/ICacheCleaner.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IAppConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/IAppSchemaManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/IDatabasePathService.h"
#include "Lumivast.EntityModel.Synchronization/Services/DeviceInfo/IDeviceInfoProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/ActiveUserTokenProtection.h"
#include "Lumivast.Framework/Events/EventAggregator.h"

#include <functional>
#include <memory>

namespace Lumivast::EntityModel::Synchronization::Hosted {

class EngineServices;

//! What the application hands the engine and the engine has no implementation of: the
//! configuration, its entity definitions, the platform's folders and cache hook, the device
//! facts and the event aggregator. Every member is required except the two marked optional.
struct EngineInputs
{
    Services::Configuration::IAppConfigurationPtr Configuration;
    //! Makes the application's entity definitions, set up, once the engine's HTTP stack exists:
    //! their remote adapters take their client from the engine's HTTP client provider.
    std::function<std::shared_ptr<BaseAppEntityDefinition>(const EngineServices&)> AppEntityDefinition;
    std::shared_ptr<Services::Database::IDatabasePathService> DatabasePathService;
    Services::BlobServices::IBlobPathServicePtr BlobPathService;
    Services::BlobServices::ICacheCleanerPtr CacheCleaner;
    std::shared_ptr<Services::DeviceInfo::IDeviceInfoProvider> DeviceInfoProvider;
    std::shared_ptr<Framework::Events::EventAggregator> EventAggregator;
    //! Optional: makes the schema manager of the application, called right after the entity
    //! definitions are made (EngineServices::AppEntityDefinition is set); the engine's
    //! AppSchemaManager over the entity definitions when absent.
    std::function<std::shared_ptr<Services::Database::IAppSchemaManager>(const EngineServices&)> AppSchemaManager;
    //! Optional: how the signed-in users' tokens are kept; the user service's own default when
    //! absent (the protected credential store).
    std::shared_ptr<const Services::User::ActiveUserTokenProtection> TokenProtection;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted
