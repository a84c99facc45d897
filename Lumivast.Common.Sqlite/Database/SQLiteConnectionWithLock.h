#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteConnection.h"
#include "Lumivast.Common.Sqlite/Database/detail/Outcome.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <mutex>
#include <type_traits>

namespace Lumivast::Common::Sqlite::Database {

template <typename T>
class TableQuery;

//! The shared form of a connection: the mapper connection plus its re-entrant lock and its own
//! one-thread executor. Every asynchronous operation on the database is one job on that executor
//! that holds the lock for its statement, so statements run one at a time and never on the
//! caller's thread. Synchronous users (short reads, locked blocks) take the same lock.
//!
//! Always held by std::shared_ptr (the asynchronous operations keep it alive until their job is
//! back). Rules: never co_await while holding Lock(); a job never waits for another job of the
//! same connection.
class SQLiteConnectionWithLock : public SQLiteConnection,
                                 public std::enable_shared_from_this<SQLiteConnectionWithLock>
{
public:
    //! The held lock; released when the handle is destroyed or disposed. Move-only, and must be
    //! released on the thread that took it.
    class LockHandle
    {
    public:
        explicit LockHandle(std::recursive_mutex& mutex) : _lock(mutex) {}
        LockHandle(LockHandle&&) noexcept = default;
        LockHandle& operator=(LockHandle&&) noexcept = default;
        LockHandle(const LockHandle&) = delete;
        LockHandle& operator=(const LockHandle&) = delete;

        //! Releases the lock now; later calls do nothing.
        void Dispose() noexcept
        {
            if (_lock.owns_lock())
                _lock.unlock();
        }

    private:
        std::unique_lock<std::recursive_mutex> _lock;
    };

    explicit SQLiteConnectionWithLock(SQLiteConnectionString connectionString);
    explicit SQLiteConnectionWithLock(const QString& databasePath);
    //! Waits for the queued jobs, then closes the database without raising.
    ~SQLiteConnectionWithLock() override;

    //! Takes the connection's re-entrant lock until the handle is released.
    [[nodiscard]] LockHandle Lock() { return LockHandle(_mutex); }

    //! Closes the database after the jobs queued before it, through the executor; raises the
    //! SQLite error when closing fails. From inside a job it closes at once.
    void Close() override;
    //! The same without blocking the caller.
    [[nodiscard]] QCoro::Task<> CloseAsync();

    //! The connection's one-thread executor.
    [[nodiscard]] QThreadPool& Executor() noexcept { return *_executor; }
    //! Whether the calling thread is the executor's.
    [[nodiscard]] bool IsExecutorThread() const noexcept;

    //! Runs `work(connection)` as one job on the executor while holding the lock, and resumes
    //! the caller on its own thread with the result, or with the job's failure.
    template <typename F>
    [[nodiscard]] auto RunLockedAsync(F work)
        -> QCoro::Task<std::invoke_result_t<F&, SQLiteConnectionWithLock&>>;

    //! The mapper's table query over T on this connection.
    template <typename T>
    [[nodiscard]] TableQuery<T> Table();

private:
    std::recursive_mutex _mutex;
    std::unique_ptr<QThreadPool> _executor;
    std::atomic<Qt::HANDLE> _executorThread{nullptr};
};

template <typename F>
auto SQLiteConnectionWithLock::RunLockedAsync(F work)
    -> QCoro::Task<std::invoke_result_t<F&, SQLiteConnectionWithLock&>>
{
    using Result = std::invoke_result_t<F&, SQLiteConnectionWithLock&>;
    // The coroutine frame holds the connection until the job is back; the job itself holds only
    // a plain pointer, so the last reference is never dropped on the executor's own thread.
    const std::shared_ptr<SQLiteConnectionWithLock> self = shared_from_this();
    auto outcome = std::make_shared<detail::Outcome<Result>>();
    QFuture<void> done = QtConcurrent::run(_executor.get(), [connection = self.get(), outcome,
                                                             work = std::move(work)]() mutable {
        connection->_executorThread.store(QThread::currentThreadId(), std::memory_order_relaxed);
        // The work (and whatever it captured) ends inside the job, before the caller can resume.
        F local = std::move(work);
        try {
            LockHandle lock = connection->Lock();
            if constexpr (std::is_void_v<Result>)
                local(*connection);
            else
                outcome->Value.emplace(local(*connection));
        } catch (...) {
            outcome->Error = std::current_exception();
        }
    });
    co_await done;
    if (outcome->Error)
        std::rethrow_exception(outcome->Error);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*outcome->Value);
}

} // namespace Lumivast::Common::Sqlite::Database

#include "Lumivast.Common.Sqlite/Database/TableQuery.h"

namespace Lumivast::Common::Sqlite::Database {

template <typename T>
TableQuery<T> SQLiteConnectionWithLock::Table()
{
    return TableQuery<T>(shared_from_this());
}

} // namespace Lumivast::Common::Sqlite::Database
