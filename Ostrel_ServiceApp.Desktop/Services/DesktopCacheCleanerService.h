#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/ICacheCleaner.h"

namespace Ostrel_ServiceApp::Desktop::Services {

//! The engine's cache hook: removes nothing, since every blob file stays on the device.
class DesktopCacheCleanerService : public Lumivast::EntityModel::Synchronization::Services::BlobServices::ICacheCleaner
{
public:
    [[nodiscard]] QCoro::Task<> CleanCacheExceptFor(std::vector<QUuid> guids) override;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
