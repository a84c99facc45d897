#pragma once

#include "Lumivast.EntityModel.Synchronization/Implementations/BaseSynchronizableStatusConstraints.h"

#include <vector>

namespace Lumivast::EntityModel::Synchronization::Implementations {

//! Constraints that allow every change between their statuses.
class AllowAllTransitionsSynchronizableStatusConstraints : public BaseSynchronizableStatusConstraints
{
public:
    //! The statuses copied into a new set, in sequence order.
    explicit AllowAllTransitionsSynchronizableStatusConstraints(const std::vector<SynchronizableStatus>& collection)
        : BaseSynchronizableStatusConstraints(std::make_shared<const SynchronizableStatusSet>(collection))
    {
    }
    //! That set itself; ArgumentNullException("validStatus") for none.
    explicit AllowAllTransitionsSynchronizableStatusConstraints(std::shared_ptr<const SynchronizableStatusSet> validStatus)
        : BaseSynchronizableStatusConstraints(std::move(validStatus))
    {
    }

    using BaseSynchronizableStatusConstraints::IsTransitionToStatusValid;
    [[nodiscard]] bool IsTransitionToStatusValid(const SynchronizableStatus&, const SynchronizableStatus&) const override
    {
        return true;
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations
