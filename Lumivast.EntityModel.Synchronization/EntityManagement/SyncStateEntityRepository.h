#pragma once

#include "Lumivast.EntityModel.Synchronization/EntityManagement/Generics/ISyncStateEntityRepository.h"
#include "Lumivast.EntityModel.Synchronization/EntityManagement/UnsettledDeletions.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/InvalidStatusException.h"
#include "Lumivast.EntityModel.Synchronization/Extensions/SynchronizableStatusConstrainsExtensions.h"
#include "Lumivast.EntityModel.Synchronization/ISynchronizable.h"
#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraintsCollection.h"

#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <concepts>
#include <exception>
#include <optional>
#include <utility>

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

//! A record the sync-state layer can handle: it implements ISynchronizable and keeps its state
//! in a public data member `SyncStatus` that its table maps.
template <typename T>
concept SyncStateRecord = std::derived_from<T, ISynchronizable> && requires { &T::SyncStatus; };

//! The sync-state repository of T over the plain repository of T. Holds no state besides what
//! the constructor fixes; operations may run concurrently on different rows (a row object must
//! not be written by two operations at once, since each sets its status in memory first). A
//! write that fails gives the row object its status back, so the same object can be saved again.
//!
//! The sequence writes run their rows one after another, in sequence order: the connection runs
//! one statement at a time anyway, and so no write is left running unobserved. A status error of
//! a row ends the sequence before that row (the rows before it stay written); database failures
//! of single rows do not stop the others and are raised together once all rows were tried.
template <SyncStateRecord T>
class SyncStateEntityRepository final : public Generics::ISyncStateEntityRepository<T>
{
public:
    using typename Generics::ISyncStateEntityRepository<T>::EntityPtr;
    using typename Generics::ISyncStateEntityRepository<T>::EntityList;
    using typename Generics::ISyncStateEntityRepository<T>::PredicateExpr;
    using PlainRepository = EntityModel::Generics::IEntityRepository<T>;

    //! ArgumentNullException("repository"), then ("statusConstraints"); SynchronizationSemanticException
    //! when the constraints lack a status of the Insertion, Update or Deletion meaning.
    //! `deletions`, over the connection of the plain repository, makes Delete decide from the row
    //! as stored, together with the marks of the creates sent for it, in the one write that
    //! deletes (see UnsettledDeletions): a run may confirm or send the row at any moment, so the
    //! caller's object may be out of date. Without it Delete decides from the caller's object
    //! and every pending insertion leaves the table at once, which suits only a table no run
    //! writes.
    SyncStateEntityRepository(std::shared_ptr<PlainRepository> repository,
                              std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraints,
                              std::shared_ptr<const UnsettledDeletions> deletions = nullptr)
        : _repository(std::move(repository))
        , _deletions(std::move(deletions))
    {
        using Extensions::SynchronizableStatusConstrainsExtensions;
        if (!_repository)
            throw Common::System::ArgumentNullException(QStringLiteral("repository"));
        if (!statusConstraints)
            throw Common::System::ArgumentNullException(QStringLiteral("statusConstraints"));
        _constraints = statusConstraints->template ConstraintsForSynchronizable<T>();
        _insertStatus = SynchronizableStatusConstrainsExtensions::EnforceFirstStatusWithSemantics(
            *_constraints, SynchronizationSemantics::Insertion);
        _updateStatus = SynchronizableStatusConstrainsExtensions::EnforceFirstStatusWithSemantics(
            *_constraints, SynchronizationSemantics::Update);
        _deleteStatus = SynchronizableStatusConstrainsExtensions::EnforceFirstStatusWithSemantics(
            *_constraints, SynchronizationSemantics::Deletion);
        _deletionStatuses.Insert = _insertStatus->Identifier();
        _deletionStatuses.Delete = _deleteStatus->Identifier();
        for (const SynchronizableStatus& status : *_constraints->ValidStatus())
            if (_constraints->IsTransitionToStatusValid(status, *_deleteStatus))
                _deletionStatuses.Deletable << status.Identifier();
    }

    [[nodiscard]] std::shared_ptr<PlainRepository> Repository() const override { return _repository; }

    [[nodiscard]] QCoro::Task<bool> Insert(EntityPtr synchronizable, std::stop_token token = {}) override
    {
        QString statusBefore = StatusOf(synchronizable);
        const Plan plan = PlanInsert(synchronizable);
        return PerformOrRestore(plan, std::move(synchronizable), std::move(token), std::move(statusBefore));
    }
    [[nodiscard]] QCoro::Task<bool> Update(EntityPtr synchronizable, std::stop_token token = {}) override
    {
        QString statusBefore = StatusOf(synchronizable);
        const Plan plan = PlanUpdate(synchronizable);
        return PerformOrRestore(plan, std::move(synchronizable), std::move(token), std::move(statusBefore));
    }
    [[nodiscard]] QCoro::Task<bool> Delete(EntityPtr synchronizable, std::stop_token token = {}) override
    {
        QString statusBefore = StatusOf(synchronizable);
        const Plan plan = PlanDelete(synchronizable);
        return PerformOrRestore(plan, std::move(synchronizable), std::move(token), std::move(statusBefore));
    }

    [[nodiscard]] QCoro::Task<bool> Insert(EntityList synchronizables, std::stop_token token = {}) override
    {
        return WriteAll(std::move(synchronizables), std::move(token), &SyncStateEntityRepository::PlanInsert);
    }
    [[nodiscard]] QCoro::Task<bool> Update(EntityList synchronizables, std::stop_token token = {}) override
    {
        return WriteAll(std::move(synchronizables), std::move(token), &SyncStateEntityRepository::PlanUpdate);
    }
    [[nodiscard]] QCoro::Task<bool> Delete(EntityList synchronizables, std::stop_token token = {}) override
    {
        return WriteAll(std::move(synchronizables), std::move(token), &SyncStateEntityRepository::PlanDelete);
    }

    [[nodiscard]] QCoro::Task<EntityPtr> FetchOne(PredicateExpr predicate) override
    {
        return FirstOrNone(Query()->Where(std::move(predicate))->Take(1)->Fetch());
    }
    [[nodiscard]] QCoro::Task<EntityList> Fetch() override { return Query()->Fetch(); }
    //! The caller's condition first, then the deletion filter.
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate) override
    {
        return _repository->Query()->Where(std::move(predicate))->Where(NotDeleted())->Fetch();
    }
    [[nodiscard]] std::shared_ptr<EntityModel::Generics::IEntityQuery<T>> Query() override
    {
        return _repository->Query()->Where(NotDeleted());
    }

    //! The first statuses of the Insertion, Update and Deletion meanings ("insert", "update",
    //! "delete" with the engine's constraints).
    [[nodiscard]] const SynchronizableStatus& InsertStatus() const noexcept { return *_insertStatus; }
    [[nodiscard]] const SynchronizableStatus& UpdateStatus() const noexcept { return *_updateStatus; }
    [[nodiscard]] const SynchronizableStatus& DeleteStatus() const noexcept { return *_deleteStatus; }

private:
    //! What a single write does once its row's status was decided.
    enum class Step
    {
        Done,           // nothing to write; the result is `result`
        Insert,         // the plain insert, with the token
        Update,         // the plain update, with the token
        UpdateNoToken,  // the plain update of a row whose status just changed
        Delete,         // the plain delete of the row
        DeleteStored,   // the deletion the stored row allows (UnsettledDeletions::DeleteLocally)
    };
    struct Plan
    {
        Step step = Step::Done;
        bool result = true;
    };

    // The plans decide synchronously and change the row's status in memory; a status error is
    // thrown here, before any write starts.
    Plan PlanInsert(const EntityPtr& row) const
    {
        if (!row)
            throw Common::System::ArgumentNullException(QStringLiteral("synchronizable"));
        if (!row->GetSyncStatus().isNull())
            throw Exceptions::InvalidStatusException(
                QStringLiteral("Cannot insert entity %1, it was already inserted or marked as inserted").arg(row->ToString()));
        row->SetSyncStatus(_insertStatus->Identifier());
        return {Step::Insert};
    }

    Plan PlanUpdate(const EntityPtr& row) const
    {
        if (!row)
            throw Common::System::ArgumentNullException(QStringLiteral("synchronizable"));
        const QString status = row->GetSyncStatus();
        if (status.isNull())
            return PlanInsert(row);
        if (status == _insertStatus->Identifier() || status == _updateStatus->Identifier())
            return {Step::Update};
        return FromTransition(_constraints->TryTransitionToStatus(row.get(), *_updateStatus), Step::UpdateNoToken);
    }

    Plan PlanDelete(const EntityPtr& row) const
    {
        if (!row)
            throw Common::System::ArgumentNullException(QStringLiteral("synchronizable"));
        const QString status = row->GetSyncStatus();
        // A row object without a status was never written through this layer: nothing stored to
        // decide from (the transition check logs it and refuses). An unknown status is a status
        // error before any write, as for the other writes.
        if (_deletions && !status.isNull()) {
            (void)_constraints->StatusWithIdentifier(status);
            return {Step::DeleteStored};
        }
        // A row that never reached the server simply leaves the table.
        if (!status.isNull() && status == _insertStatus->Identifier())
            return {Step::Delete};
        return FromTransition(_constraints->TryTransitionToStatus(row.get(), *_deleteStatus), Step::UpdateNoToken);
    }

    static Plan FromTransition(SyncStatusTransition transition, Step onChange)
    {
        switch (transition) {
        case SyncStatusTransition::NoChange:
            return {Step::Done, true};
        case SyncStatusTransition::Changed:
            return {onChange};
        case SyncStatusTransition::Invalid:
            return {Step::Done, false};
        }
        throw Exceptions::InvalidStatusException(QStringLiteral("Unknown transition: ")
                                                 + QString::number(static_cast<std::int32_t>(transition)));
    }

    [[nodiscard]] QCoro::Task<bool> Perform(Plan plan, EntityPtr row, std::stop_token token) const
    {
        if (plan.step == Step::Done)
            co_return plan.result;
        if (plan.step == Step::DeleteStored) {
            QCoro::Task<bool> deleted = DeleteStored(std::move(row));
            co_return co_await std::move(deleted);
        }
        // The write's task is named before the await: GCC 12 destroys temporaries of a
        // co_await expression twice.
        QCoro::Task<bool> write = plan.step == Step::Insert ? _repository->Insert(std::move(row), std::move(token))
                                : plan.step == Step::Update ? _repository->Update(std::move(row), std::move(token))
                                : plan.step == Step::UpdateNoToken ? _repository->Update(std::move(row))
                                                                   : _repository->Delete(std::move(row));
        co_return co_await std::move(write);
    }

    //! The deletion decided from the stored row: true when the row is a deletion for the server
    //! now (also when it was one already) or left the table; false when the stored row cannot be
    //! deleted (no status) or is not stored. The object takes the Delete status when the stored
    //! row has it.
    [[nodiscard]] QCoro::Task<bool> DeleteStored(EntityPtr row) const
    {
        using Done = UnsettledDeletions::LocalDeletion::Step;
        QCoro::Task<UnsettledDeletions::LocalDeletion> deleting = _deletions->DeleteLocally<T>(row, _deletionStatuses);
        const UnsettledDeletions::LocalDeletion deletion = co_await std::move(deleting);
        if (deletion.Done == Done::Removed)
            co_return true;
        if (deletion.Done == Done::None) {
            if (!deletion.Found)
                co_return false;
            // Logs a stored row without status; an unknown stored status is a status error.
            if (_constraints->StatusWithIdentifier(deletion.StoredStatus).Identifier() != _deleteStatus->Identifier())
                co_return false;
        }
        row->SetSyncStatus(_deleteStatus->Identifier());
        co_return true;
    }

    //! Perform; when the write fails, the row gets back the status it had before it was planned
    //! (the plans mark it in memory first): a new row left "insert" could never be inserted again,
    //! and a deletion left "delete" would be taken as done when tried again.
    [[nodiscard]] QCoro::Task<bool> PerformOrRestore(Plan plan, EntityPtr row, std::stop_token token,
                                                     QString statusBefore) const
    {
        const EntityPtr kept = row;
        std::exception_ptr failure;
        try {
            QCoro::Task<bool> write = Perform(plan, std::move(row), std::move(token));
            co_return co_await std::move(write);
        } catch (...) {
            failure = std::current_exception();
        }
        kept->SetSyncStatus(std::move(statusBefore));
        std::rethrow_exception(failure);
    }

    [[nodiscard]] static QString StatusOf(const EntityPtr& row) { return row ? row->GetSyncStatus() : QString(); }

    [[nodiscard]] QCoro::Task<bool> WriteAll(EntityList rows, std::stop_token token,
                                             Plan (SyncStateEntityRepository::*plan)(const EntityPtr&) const) const
    {
        bool all = true;
        std::vector<std::exception_ptr> failures;
        for (EntityPtr& row : rows) {
            QString statusBefore = StatusOf(row);
            const Plan decided = (this->*plan)(row); // a status error ends the sequence here
            try {
                QCoro::Task<bool> write = PerformOrRestore(decided, std::move(row), token, std::move(statusBefore));
                all = co_await std::move(write) && all;
            } catch (...) {
                failures.push_back(std::current_exception());
            }
        }
        if (failures.size() == 1)
            std::rethrow_exception(failures.front());
        if (!failures.empty())
            throw Common::System::AggregateException(std::move(failures));
        co_return all;
    }

    [[nodiscard]] PredicateExpr NotDeleted() const
    {
        return Common::Linq::Expressions::Col(&T::SyncStatus) != _deleteStatus->Identifier();
    }

    [[nodiscard]] static QCoro::Task<EntityPtr> FirstOrNone(QCoro::Task<EntityList> fetch)
    {
        const EntityList rows = co_await std::move(fetch);
        co_return rows.empty() ? nullptr : rows.front();
    }

    std::shared_ptr<PlainRepository> _repository;
    std::shared_ptr<const UnsettledDeletions> _deletions;
    std::shared_ptr<ISynchronizableStatusConstraints> _constraints;
    std::optional<SynchronizableStatus> _insertStatus;
    std::optional<SynchronizableStatus> _updateStatus;
    std::optional<SynchronizableStatus> _deleteStatus;
    UnsettledDeletions::Statuses _deletionStatuses;
};

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement
