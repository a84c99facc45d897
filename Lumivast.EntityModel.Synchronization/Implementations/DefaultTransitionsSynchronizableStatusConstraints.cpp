/*
 * Both constructors hand the set of valid statuses to the base class, and the transition check
 * compares only the meanings of the two statuses with the fixed table, so their texts play no
 * part.
 */
#include "Lumivast.EntityModel.Synchronization/Implementations/DefaultTransitionsSynchronizableStatusConstraints.h"

#include <algorithm>

namespace Lumivast::EntityModel::Synchronization::Implementations {

DefaultTransitionsSynchronizableStatusConstraints::DefaultTransitionsSynchronizableStatusConstraints(
    const std::vector<SynchronizableStatus>& collection)
    : BaseSynchronizableStatusConstraints(std::make_shared<const SynchronizableStatusSet>(collection))
{
}

DefaultTransitionsSynchronizableStatusConstraints::DefaultTransitionsSynchronizableStatusConstraints(
    std::shared_ptr<const SynchronizableStatusSet> validStatus)
    : BaseSynchronizableStatusConstraints(std::move(validStatus))
{
}

bool DefaultTransitionsSynchronizableStatusConstraints::IsTransitionToStatusValid(
    const SynchronizableStatus& currentStatus, const SynchronizableStatus& newStatus) const
{
    // An update status changing to a deletion status gives the pair (Update, Deletion), which the
    // table holds; the reverse pair is not found, so that change is refused.
    const SyncTransitionTuple wanted(currentStatus.Semantic(), newStatus.Semantic());
    return std::find(AllowedTransitions.begin(), AllowedTransitions.end(), wanted) != AllowedTransitions.end();
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations
