/*
 * Assembles what one record type needs for a run. Build makes the two writers through virtual
 * hooks, passes them to each step builder, gathers the returned workers into one list and joins
 * that list with the statistics and the run's parameter. A derived builder changes how rows are
 * written by overriding the hooks and leaves the assembly alone. Between calls only the list of
 * step builders is kept.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IEntitySynchronisationBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IEntitySynchronizationStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/StreamedNonBatchRepositoryDeleter.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/StreamedNonBatchRepositoryInserter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationContext.h"

#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

//! Builds the parameter of the record type T for one run: one inserter and one deleter, the
//! workers of every step builder in order (all sharing those two writers), and T's statistics.
//! The writers here write row by row through the repositories; the system's builder
//! (EntitySynchronisationBuilder) writes in batches.
template <typename T>
class BaseEntitySynchronisationBuilder : public IEntitySynchronisationBuilder
{
public:
    using StepBuilderPtr = std::shared_ptr<IEntitySynchronizationStepBuilder<T>>;
    using Inserter = typename IEntitySynchronizationStepBuilder<T>::Inserter;
    using Deleter = typename IEntitySynchronizationStepBuilder<T>::Deleter;

    // Entries are not checked for null here; that happens when Build reaches them.
    explicit BaseEntitySynchronisationBuilder(std::vector<StepBuilderPtr> stepBuilders)
        : _stepBuilders(std::move(stepBuilders))
    {
    }

    [[nodiscard]] EntitySynchronizationParameterPtr
    Build(SynchronizationParameterPtr syncParameter, Services::Synchronization::SynchronizationContextPtr context) override
    {
        // Both are dereferenced further on, the parameter for its statistics and the context for
        // its entity manager, so they are checked before anything is built.
        Common::SimpleContracts::NotNull(syncParameter);
        Common::SimpleContracts::NotNull(context);
        // The writers have to exist before the workers, which receive them from CreateEntitySteps.
        Inserter inserter = CreateInserter(context, syncParameter);
        Deleter deleter = CreateDeleter(context, syncParameter);
        EntitySynchronizationParameter::WorkerList workers = CreateEntitySteps(context, inserter, deleter);
        // Must stay ahead of the return statement, which moves syncParameter away.
        auto statistics = syncParameter->Statistics()->template DifferencesForType<T>();
        return std::make_shared<EntitySynchronizationParameter>(std::move(syncParameter), std::move(workers),
                                                                std::move(statistics));
    }

    [[nodiscard]] const std::vector<StepBuilderPtr>& StepBuilders() const noexcept { return _stepBuilders; }

protected:
    // Called once per Build, so an override may tie the writer to that run through the context and
    // the parameter.
    [[nodiscard]] virtual Inserter CreateInserter(const Services::Synchronization::SynchronizationContextPtr& context,
                                                  const SynchronizationParameterPtr& syncParameter)
    {
        return std::make_shared<StreamedNonBatchRepositoryInserter<T>>(context->EntityManager(), syncParameter);
    }
    // The default deleter needs only the entity manager; the parameter is there for overrides.
    [[nodiscard]] virtual Deleter CreateDeleter(const Services::Synchronization::SynchronizationContextPtr& context,
                                                const SynchronizationParameterPtr&)
    {
        return std::make_shared<StreamedNonBatchRepositoryDeleter<T>>(context->EntityManager());
    }

private:
    [[nodiscard]] EntitySynchronizationParameter::WorkerList
    CreateEntitySteps(const Services::Synchronization::SynchronizationContextPtr& context, const Inserter& inserter,
                      const Deleter& deleter)
    {
        EntitySynchronizationParameter::WorkerList workers;
        for (const StepBuilderPtr& stepBuilder : _stepBuilders) {
            // Order is kept across builders: if the first returns two workers and the second one,
            // the list holds three, with the first builder's two in front. The executor runs them
            // in list order, so the order of the step builders decides the order of the work.
            std::vector<EntityWorkerPtr> built = Common::SimpleContracts::NotNull(stepBuilder)->Build(context, inserter, deleter);
            workers.insert(workers.end(), built.begin(), built.end());
        }
        return workers;
    }

    const std::vector<StepBuilderPtr> _stepBuilders;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
