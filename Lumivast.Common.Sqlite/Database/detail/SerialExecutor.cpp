/*
 * Runs posted jobs on one thread, which takes them from the front of a mutex-guarded queue. The
 * thread holds its own share of the queue and touches nothing else of the executor, so it can go
 * on after the executor is gone.
 */
#include "Lumivast.Common.Sqlite/Database/detail/SerialExecutor.h"

namespace Lumivast::Common::Sqlite::Database::detail {

SerialExecutor::SerialExecutor()
    : _queue(std::make_shared<Queue>())
    , _thread([queue = _queue]() { Run(queue); })
    , _threadId(_thread.get_id())
{
}

SerialExecutor::~SerialExecutor()
{
    {
        std::lock_guard guard(_queue->mutex);
        _queue->stopping = true;
    }
    _queue->wake.notify_one();
    // A thread that joins itself would deadlock, so it is detached instead.
    if (IsCurrentThread())
        _thread.detach();
    else
        _thread.join();
}

void SerialExecutor::PostJob(std::unique_ptr<JobBase> job)
{
    {
        std::lock_guard guard(_queue->mutex);
        _queue->jobs.push_back(std::move(job));
    }
    _queue->wake.notify_one();
}

void SerialExecutor::Run(const std::shared_ptr<Queue>& queue)
{
    for (;;) {
        std::unique_ptr<JobBase> job;
        {
            std::unique_lock lock(queue->mutex);
            queue->wake.wait(lock, [&]() { return queue->stopping || !queue->jobs.empty(); });
            // Stopping alone does not end the loop: with two jobs left, both run and the third
            // pass returns.
            if (queue->jobs.empty())
                return;
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
        }
        // Runs outside the mutex, so a job can post further jobs.
        job->Run();
        // The job and what it captured end here, before the next job starts.
        job.reset();
    }
}

} // namespace Lumivast::Common::Sqlite::Database::detail
