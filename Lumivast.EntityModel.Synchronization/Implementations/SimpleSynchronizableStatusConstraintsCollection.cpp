/*
 * Keeps a single constraints object and hands it out whatever type is asked for, so no lookup or
 * registration is needed.
 */
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleSynchronizableStatusConstraintsCollection.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Synchronization::Implementations {

SimpleSynchronizableStatusConstraintsCollection::SimpleSynchronizableStatusConstraintsCollection(
    std::shared_ptr<ISynchronizableStatusConstraints> constraints)
    : _constraints(std::move(constraints))
{
    // Refusing null here means that ConstraintsForSynchronizable need not check and its callers
    // get an object.
    if (!_constraints)
        throw Common::System::ArgumentNullException(QStringLiteral("constraints"));
}

std::shared_ptr<ISynchronizableStatusConstraints>
SimpleSynchronizableStatusConstraintsCollection::ConstraintsForSynchronizable(std::type_index /*synchronizableType*/) const
{
    // The caller shares ownership, so the constraints can outlive this collection.
    return _constraints;
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations
