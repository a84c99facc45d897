#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISyncChainBuilder.h"

#include <functional>

namespace Lumivast::EntityModel::Synchronization::Hosted {

class EngineServices;

//! The engine services an application may replace. Each factory is called once, while the
//! composition root is built, with the root as far as it is built: every service the factory may
//! need is already there (see EngineServices for the order). A factory left empty keeps the
//! engine's default. A factory that gives null is an ArgumentNullException naming the service.
struct EngineOverrides
{
    //! Replaces the engine's SyncChainBuilder for the synchronization service. The application's
    //! builder keeps the four steps: SyncChainBuilder::BuildDefaultSteps composes them.
    std::function<Services::Synchronization::ISyncChainBuilderPtr(const EngineServices&)> SyncChainBuilder;
    //! Replaces the engine's BlobService as IBlobService, for the chain builder and for the
    //! application. The blob loader of the media viewer stays the engine's BlobService.
    std::function<Services::BlobServices::IBlobServicePtr(const EngineServices&)> BlobService;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted
