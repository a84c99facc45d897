#pragma once

#include "Lumivast.EntityModel.Synchronization/IEntitySynchronizationErrorSetter.h"

namespace Lumivast::EntityModel::Synchronization::Implementations {

//! Leaves the row as it is.
class NoopEntitySynchronizationErrorSetter : public IEntitySynchronizationErrorSetter
{
public:
    //! Always false.
    bool SetSynchronizationError(ISynchronizable&, const std::exception_ptr&) const override { return false; }
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations
