#pragma once

#include "Lumivast.EntityModel.Synchronization/IEntitySynchronizationErrorSetter.h"

namespace Lumivast::EntityModel::Synchronization::Implementations {

//! Sets the row's SyncError to the failure's message; neither stores the row nor touches its status.
class DefaultEntitySynchronizationErrorSetter : public IEntitySynchronizationErrorSetter
{
public:
    //! Always true.
    bool SetSynchronizationError(ISynchronizable& entity, const std::exception_ptr& exception) const override;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations
