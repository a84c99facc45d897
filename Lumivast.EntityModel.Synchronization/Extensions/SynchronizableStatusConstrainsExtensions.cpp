/*
 * Finds statuses by their semantic through a linear scan of the constraints' set. One lookup
 * collects every match and another stops at the first. The enforcing lookup builds on the latter
 * and turns a missing match into an exception, so it suits callers that cannot go on without a
 * status.
 */
#include "Lumivast.EntityModel.Synchronization/Extensions/SynchronizableStatusConstrainsExtensions.h"

#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationSemanticException.h"

namespace Lumivast::EntityModel::Synchronization::Extensions {

std::vector<SynchronizableStatus>
SynchronizableStatusConstrainsExtensions::StatusWithSemantics(const ISynchronizableStatusConstraints& constraints,
                                                              SynchronizationSemantics semantic)
{
    std::vector<SynchronizableStatus> statuses;
    // An absent set counts as one without statuses: the result is then empty, not an error.
    if (const auto set = constraints.ValidStatus()) {
        for (const SynchronizableStatus& status : *set)
            if (status.Semantic() == semantic)
                statuses.push_back(status);
    }
    return statuses;
}

std::optional<SynchronizableStatus>
SynchronizableStatusConstrainsExtensions::FirstStatusWithSemantics(const ISynchronizableStatusConstraints& constraints,
                                                                   SynchronizationSemantics semantic)
{
    if (const auto set = constraints.ValidStatus()) {
        // The set's order decides between several matches: for Update in {Insertion, Update A,
        // Update B} this returns a copy of Update A.
        for (const SynchronizableStatus& status : *set)
            if (status.Semantic() == semantic)
                return status;
    }
    return std::nullopt;
}

SynchronizableStatus
SynchronizableStatusConstrainsExtensions::EnforceFirstStatusWithSemantics(const ISynchronizableStatusConstraints& constraints,
                                                                          SynchronizationSemantics semantic)
{
    if (auto status = FirstStatusWithSemantics(constraints, semantic))
        return *status;
    // Reached for an absent set as well as for one without a match.
    throw Exceptions::SynchronizationSemanticException(
        QStringLiteral("Found no synchronization status with %1 semantic in status constraints")
            .arg(QString::fromLatin1(SynchronizationSemanticsName(semantic))));
}

} // namespace Lumivast::EntityModel::Synchronization::Extensions
