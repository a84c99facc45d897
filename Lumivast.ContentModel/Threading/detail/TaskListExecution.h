#pragma once

#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.ContentModel/Threading/NoopProgress.h"
#include "Lumivast.ContentModel/Threading/ProgressSink.h"
#include "Lumivast.ContentModel/Threading/detail/TaskListWorker.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/AsyncBoundedQueue.h"
#include "Lumivast.Common/Threading/Cancellation.h"

#include <QCoro/QCoroGenerator>
#include <QCoro/QCoroTask>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Threading::detail {

//! The machine shared by the task-list visitor and the task list: one producer feeding a queue of
//! room 3 x c, c workers taking from it, and one progress tree over all of them (finished items
//! as the current step, each worker's item in work as a child).
template <typename TItem, typename TStep>
class TaskListExecution
{
public:
    using Worker = TaskListWorker<TItem, TStep>;
    using WorkerList = std::vector<std::shared_ptr<Worker>>;
    using ProgressUpdater = typename Worker::ProgressUpdater;

    TaskListExecution() = delete;

    //! Runs `step` over every item of `makeItems()` with `concurrency` workers and reports to
    //! `progress` (never null): (0 of total) first and, after a normal end, the final joint state.
    //! Every worker has ended when this completes. It fails with the failure of the item source,
    //! else with the first failure of a worker in worker order, else with the cancellation error
    //! when a worker or the producer was cancelled or `ct` is cancelled.
    template <typename TMakeItems>
    [[nodiscard]] static QCoro::Task<void> Run(TStep step, std::int32_t concurrency,
                                               std::int32_t total, TMakeItems makeItems,
                                               std::stop_token ct, ProgressSink progress)
    {
        using Common::Extensions::TaskExtensions;
        const bool silent = progress == NoopProgress::Get();
        auto queue =
            std::make_shared<typename Worker::Queue>(3 * static_cast<std::size_t>(concurrency));
        auto workers = std::make_shared<WorkerList>();
        const ProgressUpdater updater = CreateSubProgressUpdater(progress, workers, total);
        workers->reserve(static_cast<std::size_t>(concurrency));
        for (std::int32_t i = 0; i < concurrency; ++i)
            workers->push_back(std::make_shared<Worker>(step, updater, ct));
        if (!silent)
            progress->Report(Progress::ProgressState(0, total));

        // Tasks start eagerly: every worker runs up to its first wait for an item here.
        auto unfailedWorkers = std::make_shared<std::atomic<std::int32_t>>(concurrency);
        std::vector<QCoro::Task<void>> runs;
        runs.reserve(workers->size());
        for (const std::shared_ptr<Worker>& worker : *workers)
            runs.push_back(worker->Start(queue, unfailedWorkers));

        std::exception_ptr sourceFailure;
        try {
            auto items = makeItems();
            for (auto item = items.begin(); item != items.end(); ++item) {
                bool fed = true;
                try {
                    auto push = queue->PushAsync(std::move(*item), ct);
                    co_await TaskExtensions::AnyContext(std::move(push));
                } catch (...) {
                    // Cancelled, or every worker has failed: the workers and the token tell.
                    fed = false;
                }
                if (!fed || ct.stop_requested())
                    break;
            }
        } catch (...) {
            sourceFailure = std::current_exception();
        }
        queue->Complete();

        std::exception_ptr workerFailure;
        std::exception_ptr workerCancellation;
        for (QCoro::Task<void>& run : runs) {
            try {
                co_await TaskExtensions::AnyContext(std::move(run));
            } catch (const Common::System::OperationCanceledException&) {
                if (!workerCancellation)
                    workerCancellation = std::current_exception();
            } catch (...) {
                if (!workerFailure)
                    workerFailure = std::current_exception();
            }
        }
        if (sourceFailure)
            std::rethrow_exception(sourceFailure);
        if (workerFailure)
            std::rethrow_exception(workerFailure);
        Common::Threading::ThrowIfCancellationRequested(ct);
        if (workerCancellation)
            std::rethrow_exception(workerCancellation);
        updater();
    }

private:
    //! The shared action that reports the joint state; with the shared do-nothing sink it does
    //! nothing, so no states are built at all.
    static ProgressUpdater CreateSubProgressUpdater(const ProgressSink& progress,
                                                    const std::shared_ptr<WorkerList>& workers,
                                                    std::int32_t totalSteps)
    {
        if (progress == NoopProgress::Get())
            return [] {};
        return NewSubProgressUpdater(progress, workers, totalSteps);
    }

    //! Each call snapshots the workers in order (each under its own lock, not atomically across
    //! workers) into a list of its own and reports (sum of finished of total) with one child per
    //! worker; concurrent calls may report out of order. The workers are held weakly, so a late
    //! report after the execution does nothing.
    static ProgressUpdater NewSubProgressUpdater(ProgressSink progress,
                                                 const std::shared_ptr<WorkerList>& workers,
                                                 std::int32_t totalSteps)
    {
        return [progress = std::move(progress), weakWorkers = std::weak_ptr<WorkerList>(workers),
                totalSteps] {
            const std::shared_ptr<WorkerList> current = weakWorkers.lock();
            if (!current)
                return;
            auto subProgress = std::make_shared<Progress::ProgressState::ChildList>();
            subProgress->reserve(current->size());
            std::int32_t completed = 0;
            for (const std::shared_ptr<Worker>& worker : *current) {
                WorkState state = worker->GetProgress();
                completed += state.Completed;
                subProgress->push_back(std::move(state.StepState));
            }
            progress->Report(Progress::ProgressState(
                completed, totalSteps,
                std::shared_ptr<const Progress::ProgressState::ChildList>(std::move(subProgress))));
        };
    }
};

} // namespace Lumivast::ContentModel::Threading::detail
