#pragma once

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

//! The untyped view of a sync-state repository, as the manager keeps them by record type.
class ISyncStateEntityRepository
{
public:
    virtual ~ISyncStateEntityRepository() = default;
};

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement
