#pragma once

#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.ContentModel/Threading/ImmediateProgress.h"
#include "Lumivast.ContentModel/Threading/ProgressSink.h"
#include "Lumivast.ContentModel/Threading/detail/WorkState.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/Threading/AsyncBoundedQueue.h"

#include <QCoro/QCoroTask>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

namespace Lumivast::ContentModel::Threading::detail {

//! One worker of a task list: takes items from the shared queue until it is complete and empty,
//! runs its step on each, and tells the shared progress updater about every state the step
//! reports and about the end of every item. `TStep` is called as step(item, token, sink) and
//! returns an awaitable. Created and started by one execution; its state is guarded by its own
//! lock, so the updater may read it from any thread.
template <typename TItem, typename TStep>
class TaskListWorker : public std::enable_shared_from_this<TaskListWorker<TItem, TStep>>
{
public:
    using Queue = Common::Threading::AsyncBoundedQueue<TItem>;
    using ProgressUpdater = std::function<void()>;

    TaskListWorker(TStep func, ProgressUpdater progressUpdater, std::stop_token ct)
        : _func(std::move(func))
        , _progressUpdater(std::move(progressUpdater))
        , _ct(std::move(ct))
    {
    }
    TaskListWorker(const TaskListWorker&) = delete;
    TaskListWorker& operator=(const TaskListWorker&) = delete;

    //! Works through `asyncCollection` until it is complete and empty (a normal end). Any other
    //! failure (of a step, or a cancelled wait) ends this worker with that failure; the last of
    //! the execution's workers to fail (`unfailedWorkers` reaches 0) ends the queue with its
    //! failure, so a producer waiting for room does not wait for ever.
    [[nodiscard]] QCoro::Task<void>
    Start(std::shared_ptr<Queue> asyncCollection,
          std::shared_ptr<std::atomic<std::int32_t>> unfailedWorkers)
    {
        using Common::Extensions::TaskExtensions;
        auto self = this->shared_from_this(); // a sink kept by a step must not outlive the worker
        const ProgressSink sink = std::make_shared<ImmediateProgress<Progress::ProgressState>>(
            [self](const Progress::ProgressState& state) {
                self->SetProgress(std::make_shared<const Progress::ProgressState>(state));
            });
        try {
            for (;;) {
                auto next = asyncCollection->PopAsync(_ct);
                std::optional<TItem> item = co_await TaskExtensions::AnyContext(std::move(next));
                if (!item)
                    break;
                auto run = _func(std::move(*item), _ct, sink);
                co_await TaskExtensions::AnyContext(std::move(run));
                _completed.fetch_add(1, std::memory_order_relaxed);
                SetProgress(nullptr);
            }
        } catch (...) {
            if (unfailedWorkers->fetch_sub(1) == 1)
                asyncCollection->Fail(std::current_exception());
            throw;
        }
    }

    //! Stores the state of the item in work (null: between items), then reports jointly.
    void SetProgress(std::shared_ptr<const Progress::ProgressState> progressState)
    {
        {
            std::lock_guard guard(_workLock);
            _progressState = std::move(progressState);
        }
        _progressUpdater();
    }

    [[nodiscard]] WorkState GetProgress() const
    {
        std::lock_guard guard(_workLock);
        return WorkState(_completed.load(std::memory_order_relaxed), _progressState);
    }

private:
    const TStep _func;
    const ProgressUpdater _progressUpdater;
    const std::stop_token _ct;
    mutable std::mutex _workLock;
    std::shared_ptr<const Progress::ProgressState> _progressState;
    std::atomic<std::int32_t> _completed{0};
};

} // namespace Lumivast::ContentModel::Threading::detail
