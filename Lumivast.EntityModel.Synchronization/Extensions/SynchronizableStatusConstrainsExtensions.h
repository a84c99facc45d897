#pragma once

#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraints.h"

#include <optional>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Extensions {

//! Lookups of statuses by meaning, scanning the constraints' status set in its order.
class SynchronizableStatusConstrainsExtensions
{
public:
    SynchronizableStatusConstrainsExtensions() = delete;

    [[nodiscard]] static std::vector<SynchronizableStatus> StatusWithSemantics(const ISynchronizableStatusConstraints& constraints,
                                                                               SynchronizationSemantics semantic);
    [[nodiscard]] static std::optional<SynchronizableStatus>
    FirstStatusWithSemantics(const ISynchronizableStatusConstraints& constraints, SynchronizationSemantics semantic);
    //! SynchronizationSemanticException "Found no synchronization status with {0} semantic in
    //! status constraints" when there is none.
    [[nodiscard]] static SynchronizableStatus EnforceFirstStatusWithSemantics(const ISynchronizableStatusConstraints& constraints,
                                                                              SynchronizationSemantics semantic);
};

} // namespace Lumivast::EntityModel::Synchronization::Extensions
