/*
 * Assembles the four workers that synchronise one entity type in both directions. Build calls one
 * virtual maker per step and returns the workers in a fixed order, with the download last. All of
 * them share the context and the deleter, and the same inserter is handed to every maker, so state
 * kept in a writer carries over from one step to the next.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IEntitySynchronizationStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/EntityDeletionWorker.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/EntityDownloadWorker.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/EntityInsertWorker.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/EntityUpdateWorker.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/RepositoryIdRetriever.h"

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental {

//! The incremental synchronisation of T in both directions: deletion upload, update upload,
//! insertion upload, download. Keeps no state; the worker makers may be overridden.
template <typename T>
class IncrementalEntitySynchronisationStepBuilder : public IEntitySynchronizationStepBuilder<T>
{
public:
    using Base = IEntitySynchronizationStepBuilder<T>;
    using typename Base::Deleter;
    using typename Base::Inserter;
    using Context = Services::Synchronization::SynchronizationContextPtr;

    [[nodiscard]] std::vector<EntityWorkerPtr> Build(Context context, Inserter inserter, Deleter deleter) override
    {
        // The makers run from left to right, as a braced list guarantees, and the vector keeps
        // that order. An override replaces the worker of its step but cannot move the step.
        return {DeletionWorker(context, inserter, deleter), UpdateWorker(context, inserter, deleter),
                InsertWorker(context, inserter, deleter), DownloadWorker(context, inserter, deleter)};
    }

    //! The inserter serves the deletion worker only as the writer of SyncError, when it can.
    [[nodiscard]] virtual EntityWorkerPtr DeletionWorker(const Context& context, const Inserter& inserter,
                                                         const Deleter& deleter)
    {
        // The cast shares ownership of the inserter, or gives null when it does not implement
        // IUploadReplyWriter. The deletion worker is then built without a reply writer.
        return std::make_shared<EntityDeletionWorker<T>>(
            context, deleter, std::dynamic_pointer_cast<Services::Synchronization::IUploadReplyWriter<T>>(inserter));
    }
    [[nodiscard]] virtual EntityWorkerPtr UpdateWorker(const Context& context, const Inserter& inserter,
                                                       const Deleter& deleter)
    {
        return std::make_shared<EntityUpdateWorker<T>>(context, inserter, deleter);
    }
    [[nodiscard]] virtual EntityWorkerPtr InsertWorker(const Context& context, const Inserter& inserter,
                                                       const Deleter& deleter)
    {
        return std::make_shared<EntityInsertWorker<T>>(context, inserter, deleter);
    }
    //! Fails with SynchronizationSemanticException when T has no status of the meaning Unmodified.
    [[nodiscard]] virtual EntityWorkerPtr DownloadWorker(const Context& context, const Inserter& inserter,
                                                         const Deleter& deleter)
    {
        const SynchronizableStatus ok = detail::RequireStatus<T>(*context, SynchronizationSemantics::Unmodified);
        // Only the Unmodified status is ignored, so a row in any other status, or with none, is
        // kept from being overwritten by the download. The query runs when the worker calls Fetch,
        // not here, so the ids reflect the rows as they are once the download starts.
        auto retriever = std::make_shared<RepositoryIdRetriever<T>>(context->EntityManager(), QStringList{ok.Identifier()});
        return std::make_shared<EntityDownloadWorker<T>>(context, std::move(retriever), inserter, deleter);
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental
