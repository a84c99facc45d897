#pragma once

#include "Lumivast.EntityModel.Synchronization/BaseAppEntityDefinition.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

//! The application's 20 synchronised entities: record type, endpoint path and direction, in the
//! order in which the engine processes them. Every entity talks to the server through the
//! registry's one JSON client.
class AppEntityDefinition final : public Lumivast::EntityModel::Synchronization::BaseAppEntityDefinition
{
public:
    explicit AppEntityDefinition(std::shared_ptr<Lumivast::Common::Net::Http::HttpClientProvider> clientProvider);

    //! Registers the 20 entities, each activated, and makes each record type known to the engine
    //! by its stable name. Called once at start-up.
    void SetupEntities() override;

private:
    template <typename T>
    void AddEntity(const char* endpoint, Lumivast::EntityModel::Synchronization::SynchronizationDirection direction);
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync
