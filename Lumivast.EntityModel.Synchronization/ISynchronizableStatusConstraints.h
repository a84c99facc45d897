#pragma once

#include "Lumivast.EntityModel.Synchronization/ISynchronizable.h"
#include "Lumivast.EntityModel.Synchronization/SyncStatusTransition.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizableStatus.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizableStatusSet.h"

#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization {

//! Which statuses rows may carry and which changes of status are allowed. Read-only after
//! construction: shared by all repositories and workers on all threads. The operations that
//! change a row change only its SyncStatus in memory; they write nothing to the database.
class ISynchronizableStatusConstraints
{
public:
    virtual ~ISynchronizableStatusConstraints() = default;

    //! The statuses rows may carry, in the order they were added.
    [[nodiscard]] virtual std::shared_ptr<const SynchronizableStatusSet> ValidStatus() const = 0;
    //! The status with that identifier; a null name (with an Error log line) means the first
    //! status of the Insertion semantic. InvalidStatusException when there is none.
    [[nodiscard]] virtual SynchronizableStatus StatusWithIdentifier(const QString& statusName) const = 0;
    [[nodiscard]] virtual bool IsTransitionToStatusValid(const QString& currentStatusName,
                                                         const QString& newStatusName) const = 0;
    [[nodiscard]] virtual bool IsTransitionToStatusValid(const SynchronizableStatus& currentStatus,
                                                         const SynchronizableStatus& newStatus) const = 0;
    [[nodiscard]] virtual bool IsTransitionToStatusValid(const ISynchronizable* entity,
                                                         const QString& newStatusName) const = 0;
    //! Sets the row's status or throws StatusConstraintViolationException.
    virtual void TransitionToStatus(ISynchronizable* entity, const QString& newStatus) const = 0;
    virtual void TransitionToStatus(ISynchronizable* entity, const SynchronizableStatus& newStatus) const = 0;
    //! Sets the row's status when allowed and says what happened; never throws for a forbidden change.
    [[nodiscard]] virtual SyncStatusTransition TryTransitionToStatus(ISynchronizable* entity,
                                                                     const SynchronizableStatus& newStatus) const = 0;
};

} // namespace Lumivast::EntityModel::Synchronization
