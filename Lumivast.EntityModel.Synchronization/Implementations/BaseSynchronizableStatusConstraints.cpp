/*
 * Turns status names and rows into SynchronizableStatus values and leaves the verdict to the
 * two-status overload of IsTransitionToStatusValid, which a derived class supplies. Names go
 * through StatusWithIdentifier, so an unknown one ends in InvalidStatusException rather than in a
 * plain refusal. On top of that check, TransitionToStatus throws when a change is forbidden, while
 * TryTransitionToStatus reports it as a result. Both write the row's status only after the check
 * has passed.
 */
#include "Lumivast.EntityModel.Synchronization/Implementations/BaseSynchronizableStatusConstraints.h"

#include "Lumivast.EntityModel.Synchronization/Exceptions/InvalidStatusException.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/StatusConstraintViolationException.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/TypeName.h"

#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization::Implementations {

using Common::System::ArgumentNullException;

BaseSynchronizableStatusConstraints::BaseSynchronizableStatusConstraints(
    std::shared_ptr<const SynchronizableStatusSet> validStatus)
    : _validStatus(std::move(validStatus))
{
    // Tests the member, because the parameter has already been moved from.
    if (!_validStatus)
        throw ArgumentNullException(QStringLiteral("validStatus"));
}

SynchronizableStatus BaseSynchronizableStatusConstraints::StatusWithIdentifier(const QString& statusName) const
{
    if (statusName.isNull())
        Common::Debugging::Logger::Error(QStringLiteral("Found null statusName! Defaulting to insert!"),
                                         QStringLiteral("StatusWithIdentifier"));
    // The protected default constructor leaves no set; each lookup then ends in the exception
    // below.
    if (_validStatus) {
        for (const SynchronizableStatus& status : *_validStatus) {
            // With "New" (Insertion) and "Done" in the set, a null name gives "New" and "Done"
            // gives itself, but "done" matches nothing because the comparison is case-sensitive.
            // An empty, non-null name is looked up like any other.
            const bool matches = statusName.isNull() ? status.Semantic() == SynchronizationSemantics::Insertion
                                                     : status.Identifier() == statusName;
            if (matches)
                return status;
        }
    }
    throw Exceptions::InvalidStatusException(QStringLiteral("No status with identifier ") + statusName
                                             + QStringLiteral(" found"));
}

bool BaseSynchronizableStatusConstraints::IsTransitionToStatusValid(const QString& currentStatusName,
                                                                    const QString& newStatusName) const
{
    // Without these checks a null name would silently stand for the first Insertion status in the
    // lookups below.
    if (currentStatusName.isNull())
        throw ArgumentNullException(QStringLiteral("currentStatusName"));
    if (newStatusName.isNull())
        throw ArgumentNullException(QStringLiteral("newStatusName"));
    const SynchronizableStatus current = StatusWithIdentifier(currentStatusName);
    const SynchronizableStatus next = StatusWithIdentifier(newStatusName);
    return IsTransitionToStatusValid(current, next);
}

bool BaseSynchronizableStatusConstraints::IsTransitionToStatusValid(const ISynchronizable* entity,
                                                                    const QString& newStatusName) const
{
    if (!entity)
        throw ArgumentNullException(QStringLiteral("entity"));
    if (newStatusName.isNull())
        throw ArgumentNullException(QStringLiteral("newStatusName"));
    // The new name is resolved first, so an unknown one throws before the row's own status is
    // looked at.
    return IsEntityTransitionValid(entity, StatusWithIdentifier(newStatusName));
}

bool BaseSynchronizableStatusConstraints::IsEntityTransitionValid(const ISynchronizable* entity,
                                                                  const SynchronizableStatus& newStatus) const
{
    if (!entity)
        throw ArgumentNullException(QStringLiteral("entity"));
    // A row whose status is not in the set makes the lookup throw; it does not count as a
    // forbidden change.
    return IsTransitionToStatusValid(StatusWithIdentifier(entity->GetSyncStatus()), newStatus);
}

void BaseSynchronizableStatusConstraints::TransitionToStatus(ISynchronizable* entity, const QString& newStatus) const
{
    // A null name is not refused here: the lookup logs it and moves the row towards the first
    // Insertion status.
    TransitionToStatus(entity, StatusWithIdentifier(newStatus));
}

void BaseSynchronizableStatusConstraints::TransitionToStatus(ISynchronizable* entity,
                                                             const SynchronizableStatus& newStatus) const
{
    // There is no shortcut for an unchanged status: setting the same one again also needs the
    // derived class's consent. A null entity has thrown inside this check, so it can be
    // dereferenced below.
    if (IsEntityTransitionValid(entity, newStatus)) {
        entity->SetSyncStatus(newStatus.Identifier());
        return;
    }
    // The row still has its old status here, which is what the message reports. All four texts are
    // filled in by one arg call, so a "%1" inside the entity's text is left alone.
    throw Exceptions::StatusConstraintViolationException(
        QStringLiteral("A transition from %1 to %2 is not valid for %3 with entity %4")
            .arg(entity->GetSyncStatus(), newStatus.Identifier(), Common::System::ShortTypeName(typeid(*entity)),
                 entity->ToString()));
}

SyncStatusTransition BaseSynchronizableStatusConstraints::TryTransitionToStatus(ISynchronizable* entity,
                                                                                const SynchronizableStatus& newStatus) const
{
    if (!entity)
        throw ArgumentNullException(QStringLiteral("entity"));
    // A null status is not the empty identifier: compare as the stored texts would.
    if (const QString current = entity->GetSyncStatus(); !current.isNull() && current == newStatus.Identifier())
        return SyncStatusTransition::NoChange;
    // A row with a null status gets here even if the new status is the Insertion one it counts as;
    // if allowed, the identifier is written and the result is Changed.
    if (!IsEntityTransitionValid(entity, newStatus))
        return SyncStatusTransition::Invalid;
    entity->SetSyncStatus(newStatus.Identifier());
    return SyncStatusTransition::Changed;
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations
