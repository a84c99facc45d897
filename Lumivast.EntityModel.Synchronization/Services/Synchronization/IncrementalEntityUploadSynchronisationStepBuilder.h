/*
 * Narrows the incremental builder to the upload direction by collecting its three upload workers
 * in one list. The workers share one context, inserter and deleter, and the download worker is
 * never requested here.
 */
#pragma once

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/IncrementalEntitySynchronisationStepBuilder.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! Upload only: insertion, update, deletion (in this order), made by the incremental builder.
template <typename T>
class IncrementalEntityUploadSynchronisationStepBuilder final
    : public Implementations::TaskFunction::IEntitySynchronizationStepBuilder<T>
{
public:
    using Incremental = Implementations::TaskFunction::Incremental::IncrementalEntitySynchronisationStepBuilder<T>;

    // Null is rejected at construction, so Build can use the pointer unchecked.
    explicit IncrementalEntityUploadSynchronisationStepBuilder(std::shared_ptr<Incremental> incrementalStepBuilder)
        : _incrementalStepBuilder(Common::SimpleContracts::NotNull(std::move(incrementalStepBuilder)))
    {
    }

    [[nodiscard]] std::vector<Implementations::TaskFunction::EntityWorkerPtr>
    Build(SynchronizationContextPtr context, typename Incremental::Inserter inserter,
          typename Incremental::Deleter deleter) override
    {
        // A braced list is evaluated left to right, so the workers are created as well as listed
        // in this order. The arguments are passed as they are, not moved, because a move into the
        // first call could leave the later workers with empty pointers.
        return {_incrementalStepBuilder->InsertWorker(context, inserter, deleter),
                _incrementalStepBuilder->UpdateWorker(context, inserter, deleter),
                _incrementalStepBuilder->DeletionWorker(context, inserter, deleter)};
    }

private:
    const std::shared_ptr<Incremental> _incrementalStepBuilder;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
