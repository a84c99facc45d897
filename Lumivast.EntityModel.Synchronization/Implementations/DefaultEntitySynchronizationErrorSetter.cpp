/*
 * Copies the message of a failed upload into the row's error text, in memory.
 */
#include "Lumivast.EntityModel.Synchronization/Implementations/DefaultEntitySynchronizationErrorSetter.h"

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::EntityModel::Synchronization::Implementations {

bool DefaultEntitySynchronizationErrorSetter::SetSynchronizationError(ISynchronizable& entity,
                                                                      const std::exception_ptr& exception) const
{
    // A null exception clears the text, so an earlier error does not stay on the row.
    entity.SetSyncError(exception ? Common::System::ExceptionMessage(exception) : QString());
    return true;
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations
