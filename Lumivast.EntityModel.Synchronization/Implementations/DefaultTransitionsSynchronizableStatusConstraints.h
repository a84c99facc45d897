#pragma once

#include "Lumivast.EntityModel.Synchronization/Implementations/BaseSynchronizableStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SyncTransitionTuple.h"

#include <array>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Implementations {

//! The engine's constraints: exactly five changes of meaning are allowed, inserted to
//! unmodified (the upload confirmed a new row), unmodified to update or deletion, and update to
//! unmodified or deletion. Nothing leaves Deletion, nothing enters Insertion, and no meaning
//! changes to itself.
class DefaultTransitionsSynchronizableStatusConstraints : public BaseSynchronizableStatusConstraints
{
public:
    static constexpr std::array<SyncTransitionTuple, 5> AllowedTransitions = {{
        {SynchronizationSemantics::Insertion, SynchronizationSemantics::Unmodified},
        {SynchronizationSemantics::Unmodified, SynchronizationSemantics::Update},
        {SynchronizationSemantics::Unmodified, SynchronizationSemantics::Deletion},
        {SynchronizationSemantics::Update, SynchronizationSemantics::Unmodified},
        {SynchronizationSemantics::Update, SynchronizationSemantics::Deletion},
    }};

    //! The statuses copied into a new set, in sequence order.
    explicit DefaultTransitionsSynchronizableStatusConstraints(const std::vector<SynchronizableStatus>& collection);
    //! That set itself; ArgumentNullException("validStatus") for none.
    explicit DefaultTransitionsSynchronizableStatusConstraints(std::shared_ptr<const SynchronizableStatusSet> validStatus);

    using BaseSynchronizableStatusConstraints::IsTransitionToStatusValid;
    [[nodiscard]] bool IsTransitionToStatusValid(const SynchronizableStatus& currentStatus,
                                                 const SynchronizableStatus& newStatus) const override;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations
