/*
 * Narrows the incremental builder to one direction by asking it for its download worker alone. It
 * creates no worker itself, so a change to downloading in the incremental builder takes effect
 * here too.
 */
#pragma once

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/IncrementalEntitySynchronisationStepBuilder.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! Download only: the incremental builder's download worker.
template <typename T>
class IncrementalEntityDownloadSynchronisationStepBuilder final
    : public Implementations::TaskFunction::IEntitySynchronizationStepBuilder<T>
{
public:
    using Incremental = Implementations::TaskFunction::Incremental::IncrementalEntitySynchronisationStepBuilder<T>;

    // A null builder is rejected here, which is why Build dereferences the pointer without a
    // check.
    explicit IncrementalEntityDownloadSynchronisationStepBuilder(std::shared_ptr<Incremental> incrementalStepBuilder)
        : _incrementalStepBuilder(Common::SimpleContracts::NotNull(std::move(incrementalStepBuilder)))
    {
    }

    [[nodiscard]] std::vector<Implementations::TaskFunction::EntityWorkerPtr>
    Build(SynchronizationContextPtr context, typename Incremental::Inserter inserter,
          typename Incremental::Deleter deleter) override
    {
        // The list holds exactly one worker; context, inserter and deleter go through unchanged.
        return {_incrementalStepBuilder->DownloadWorker(context, inserter, deleter)};
    }

private:
    const std::shared_ptr<Incremental> _incrementalStepBuilder;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
