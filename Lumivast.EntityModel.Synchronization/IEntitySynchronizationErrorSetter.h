#pragma once

#include "Lumivast.EntityModel.Synchronization/ISynchronizable.h"

#include <exception>

namespace Lumivast::EntityModel::Synchronization {

//! Writes the failure of an upload into a row (in memory; the caller stores the row).
class IEntitySynchronizationErrorSetter
{
public:
    virtual ~IEntitySynchronizationErrorSetter() = default;

    //! Whether the row was changed.
    virtual bool SetSynchronizationError(ISynchronizable& entity, const std::exception_ptr& exception) const = 0;
};

} // namespace Lumivast::EntityModel::Synchronization
