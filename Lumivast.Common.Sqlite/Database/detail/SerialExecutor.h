#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace Lumivast::Common::Sqlite::Database::detail {

//! One dedicated thread that runs posted jobs one after another, in the order they were posted.
//! The thread exists from construction on, so whether a caller runs on it is known before any
//! job has run. Nothing ever runs a job on the posting thread.
//!
//! Destroying the executor runs the jobs still queued, then ends the thread. Destroyed from one
//! of its own jobs, it cannot wait for itself: the thread then finishes the queue on its own and
//! ends (the queue outlives the executor object).
class SerialExecutor
{
public:
    SerialExecutor();
    ~SerialExecutor();

    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    //! Queues `job` (any callable, move-only ones too) behind the jobs posted before it. A job
    //! must not throw.
    template <typename F>
    void Post(F job)
    {
        PostJob(std::make_unique<Job<std::decay_t<F>>>(std::move(job)));
    }
    //! Whether the calling thread is the executor's.
    [[nodiscard]] bool IsCurrentThread() const noexcept { return std::this_thread::get_id() == _threadId; }

private:
    struct JobBase
    {
        virtual ~JobBase() = default;
        virtual void Run() = 0;
    };
    template <typename F>
    struct Job final : JobBase
    {
        explicit Job(F function) : Function(std::move(function)) {}
        void Run() override { Function(); }
        F Function;
    };

    struct Queue
    {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::unique_ptr<JobBase>> jobs;
        bool stopping = false;
    };

    void PostJob(std::unique_ptr<JobBase> job);
    static void Run(const std::shared_ptr<Queue>& queue);

    std::shared_ptr<Queue> _queue;
    std::thread _thread;
    std::thread::id _threadId;
};

} // namespace Lumivast::Common::Sqlite::Database::detail
