/*
 * Builds status sets and constraints collections in layers: a status set goes into a constraints
 * object, and that object into a collection. The factories differ in the constraints class they
 * pick, one checking changes against a table and the other accepting any. Nothing is cached, so
 * each call makes a new outer object.
 */
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"

#include "Lumivast.EntityModel.Synchronization/Implementations/AllowAllTransitionsSynchronizableStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/DefaultTransitionsSynchronizableStatusConstraints.h"

namespace Lumivast::EntityModel::Synchronization::Implementations {

std::shared_ptr<SynchronizableStatusSet> SimpleStatusConstraints::BasicInsertUpdateDeleteStatusSet()
{
    // The set type is written out because make_shared cannot forward a bare braced list.
    return std::make_shared<SynchronizableStatusSet>(SynchronizableStatusSet{
        {UnmodifiedStatus, SynchronizationSemantics::Unmodified},
        {InsertStatus, SynchronizationSemantics::Insertion},
        {UpdateStatus, SynchronizationSemantics::Update},
        {DeleteStatus, SynchronizationSemantics::Deletion},
    });
}

std::shared_ptr<SimpleSynchronizableStatusConstraintsCollection> SimpleStatusConstraints::DefaultCollection()
{
    // The same four pairs as in the basic set, but with "ok" last instead of first; a further
    // status has to be added to both lists to appear in both.
    const std::vector<SynchronizableStatus> statuses = {
        {InsertStatus, SynchronizationSemantics::Insertion},
        {UpdateStatus, SynchronizationSemantics::Update},
        {DeleteStatus, SynchronizationSemantics::Deletion},
        {UnmodifiedStatus, SynchronizationSemantics::Unmodified},
    };
    return std::make_shared<SimpleSynchronizableStatusConstraintsCollection>(
        std::make_shared<DefaultTransitionsSynchronizableStatusConstraints>(statuses));
}

std::shared_ptr<SimpleSynchronizableStatusConstraintsCollection>
SimpleStatusConstraints::AnyTransitionsCollection(std::shared_ptr<const SynchronizableStatusSet> status)
{
    return std::make_shared<SimpleSynchronizableStatusConstraintsCollection>(
        std::make_shared<AllowAllTransitionsSynchronizableStatusConstraints>(std::move(status)));
}

std::shared_ptr<SimpleSynchronizableStatusConstraintsCollection>
SimpleStatusConstraints::AnyTransitionsCollection(const std::vector<SynchronizableStatus>& status)
{
    // Wraps the copied statuses in a set and defers to the overload above, so both ways build the
    // same kind of constraints.
    return AnyTransitionsCollection(std::make_shared<const SynchronizableStatusSet>(status));
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations
