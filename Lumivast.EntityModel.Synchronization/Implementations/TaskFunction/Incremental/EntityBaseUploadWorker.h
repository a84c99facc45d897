#pragma once

#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.ContentModel/Progress/SteppedProgress.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationProcessException.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationWorkerException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntityWorker.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/detail/WorkerSupport.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationContext.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IUploadReplyWriter.h"
#include "Lumivast.EntityModel.Synchronization/Statistics/IEntitySynchronizationStatistic.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental {

//! Sends the local rows of T in one status to the server, one row after another, and records the
//! outcome locally. A row whose upload fails keeps its status, gets the failure in SyncError and
//! is recorded in the run's exceptions; the worker goes on with the next row. A cancellation
//! stops taking rows; the writers are flushed in any case.
template <typename T>
class EntityBaseUploadWorker : public EntityWorker
{
public:
    using Item = std::shared_ptr<T>;
    using Adapter = std::shared_ptr<Services::Synchronization::Remote::IRemoteAdapter<T>>;
    using ReplyWriter = std::shared_ptr<Services::Synchronization::IUploadReplyWriter<T>>;

protected:
    //! The repository, the adapter, the status of `synchronizationSemantics` and the error setter
    //! of T must be in the context (NotNull; SynchronizationSemanticException for the status).
    EntityBaseUploadWorker(SynchronizationDirection synchronizationDirection,
                           const Services::Synchronization::SynchronizationContextPtr& context,
                           SynchronizationSemantics synchronizationSemantics, ReplyWriter replyWriter)
        : EntityWorker(synchronizationDirection)
        , _repository(Common::SimpleContracts::NotNull(context->EntityManager()->template RepositoryFor<T>()))
        , _adapter(Common::SimpleContracts::NotNull(context->RemoteAdapterRegistry()->template RemoteAdapterFor<T>()))
        , _statusToLoad(detail::RequireStatus<T>(*context, synchronizationSemantics))
        , _errorSetter(Common::SimpleContracts::NotNull(context->ErrorSetter()))
        , _replyWriter(std::move(replyWriter))
    {
    }

    [[nodiscard]] QCoro::Task<void> ExecuteInternal(EntitySynchronizationParameterPtr parameter, std::stop_token ct,
                                                    ContentModel::Threading::ProgressSink progress) final
    {
        using Common::Linq::Expressions::Col;
        QCoro::Task<std::vector<Item>> read = _repository->Fetch(Col(&T::SyncStatus) == _statusToLoad.Identifier());
        const std::vector<Item> rows = co_await std::move(read);
        auto steps = std::make_shared<ContentModel::Progress::SteppedProgress>(static_cast<std::int32_t>(rows.size() + 1),
                                                                              std::move(progress));
        steps->Start();
        for (const Item& row : rows) {
            if (ct.stop_requested())
                break;
            std::exception_ptr failure;
            try {
                QCoro::Task<void> uploaded = UploadChange(row, _adapter, ct);
                co_await std::move(uploaded);
                if (const auto& statistics = parameter->Statistics())
                    MarkStatistic(*statistics);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                parameter->SyncParameter()->AddException(std::make_exception_ptr(Exceptions::SynchronizationWorkerException(
                    Self(), QStringLiteral("Could not Upload Change of %1!").arg(row->ToString()), failure)));
                QCoro::Task<void> applied = ApplyErrorToItem(parameter, row, failure);
                co_await std::move(applied);
            }
            steps->Next();
        }
        QCoro::Task<void> finished = Finish();
        co_await std::move(finished);
        steps->Next();
    }

    virtual void MarkStatistic(Statistics::IEntitySynchronizationStatistic& statistics) = 0;
    [[nodiscard]] virtual QCoro::Task<void> UploadChange(Item item, Adapter adapter, std::stop_token ct) = 0;
    [[nodiscard]] virtual QCoro::Task<void> Finish() = 0;

    //! The conditional writer of upload outcomes, when the entity's writers offer one.
    [[nodiscard]] const ReplyWriter& UploadReplyWriter() const noexcept { return _replyWriter; }

private:
    //! Writes the failure into the row's SyncError; a failure there is recorded, not raised.
    [[nodiscard]] QCoro::Task<void> ApplyErrorToItem(EntitySynchronizationParameterPtr parameter, Item item,
                                                     std::exception_ptr e)
    {
        std::exception_ptr failure;
        try {
            auto failed = std::make_shared<T>(*item);
            if (_errorSetter->SetSynchronizationError(*failed, e)) {
                // Only SyncError is written where the writers can, so an edit made meanwhile stays.
                QCoro::Task<void> written = _replyWriter ? _replyWriter->StoreSyncError(failed) : UpdateRow(failed);
                co_await std::move(written);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            parameter->SyncParameter()->AddException(std::make_exception_ptr(Exceptions::SynchronizationProcessException(
                QStringLiteral("Could not set the Synchronization error on %1!").arg(item->ToString()), failure)));
    }

    [[nodiscard]] QCoro::Task<void> UpdateRow(Item item)
    {
        QCoro::Task<bool> updated = _repository->Update(std::move(item));
        co_await std::move(updated);
    }

    const std::shared_ptr<EntityModel::Generics::IEntityRepository<T>> _repository;
    const Adapter _adapter;
    const SynchronizableStatus _statusToLoad;
    const std::shared_ptr<IEntitySynchronizationErrorSetter> _errorSetter;
    const ReplyWriter _replyWriter;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental
