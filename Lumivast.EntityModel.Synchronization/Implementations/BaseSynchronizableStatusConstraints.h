#pragma once

#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraints.h"

namespace Lumivast::EntityModel::Synchronization::Implementations {

//! The status operations over a fixed status set; a derived class says which changes of
//! meaning it allows. Immutable after construction, safe from any thread.
class BaseSynchronizableStatusConstraints : public ISynchronizableStatusConstraints
{
public:
    //! The set passed to the constructor (the same object).
    [[nodiscard]] std::shared_ptr<const SynchronizableStatusSet> ValidStatus() const override { return _validStatus; }
    [[nodiscard]] SynchronizableStatus StatusWithIdentifier(const QString& statusName) const override;
    [[nodiscard]] bool IsTransitionToStatusValid(const QString& currentStatusName,
                                                 const QString& newStatusName) const override;
    using ISynchronizableStatusConstraints::IsTransitionToStatusValid;
    [[nodiscard]] bool IsTransitionToStatusValid(const ISynchronizable* entity,
                                                 const QString& newStatusName) const override;
    void TransitionToStatus(ISynchronizable* entity, const QString& newStatus) const override;
    void TransitionToStatus(ISynchronizable* entity, const SynchronizableStatus& newStatus) const override;
    [[nodiscard]] SyncStatusTransition TryTransitionToStatus(ISynchronizable* entity,
                                                             const SynchronizableStatus& newStatus) const override;

protected:
    //! No status set.
    BaseSynchronizableStatusConstraints() = default;
    //! ArgumentNullException("validStatus") for none.
    explicit BaseSynchronizableStatusConstraints(std::shared_ptr<const SynchronizableStatusSet> validStatus);

private:
    //! The transition check of a row: its current status is looked up by its SyncStatus (a row
    //! without status counts as inserted).
    [[nodiscard]] bool IsEntityTransitionValid(const ISynchronizable* entity, const SynchronizableStatus& newStatus) const;

    std::shared_ptr<const SynchronizableStatusSet> _validStatus;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations
