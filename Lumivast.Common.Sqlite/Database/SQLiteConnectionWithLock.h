#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteConnection.h"
#include "Lumivast.Common.Sqlite/Database/detail/LockedConnectionCore.h"
#include "Lumivast.Common.Sqlite/Database/detail/Outcome.h"
#include "Lumivast.Common.Sqlite/Database/detail/SerialExecutor.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <type_traits>

namespace Lumivast::Common::Sqlite::Database {

template <typename T>
class TableQuery;

//! The shared form of a connection: a mapper connection, its re-entrant lock and its own
//! executor thread. The mapper is reachable only under the lock: through the handle Lock()
//! returns, or inside a job (RunLockedAsync, PostLocked), which runs on the executor thread while
//! holding the lock. So statements run one at a time, and every asynchronous one off the
//! caller's thread.
//!
//! Always held by std::shared_ptr. A queued job keeps the mapper and its lock alive until it has
//! run, whatever happens to this object meanwhile. Rules: never co_await while holding Lock();
//! a job never waits for another job of the same connection.
class SQLiteConnectionWithLock : public std::enable_shared_from_this<SQLiteConnectionWithLock>
{
public:
    //! The held lock and the way to the mapper while it is held. Move-only; released when
    //! destroyed or disposed, on the thread that took it.
    class LockHandle
    {
    public:
        LockHandle(LockHandle&& other) noexcept : _core(other._core) { other._core = nullptr; }
        LockHandle& operator=(LockHandle&& other) noexcept
        {
            if (this != &other) {
                Dispose();
                _core = other._core;
                other._core = nullptr;
            }
            return *this;
        }
        LockHandle(const LockHandle&) = delete;
        LockHandle& operator=(const LockHandle&) = delete;
        ~LockHandle() { Dispose(); }

        //! Releases the lock now; later calls do nothing.
        void Dispose() noexcept
        {
            if (_core)
                _core->Unlock();
            _core = nullptr;
        }
        [[nodiscard]] bool IsHeld() const noexcept { return _core != nullptr; }

        //! The mapper, while the lock is held; InvalidOperationException once released.
        [[nodiscard]] SQLiteConnection& Connection() const;
        [[nodiscard]] SQLiteConnection* operator->() const { return &Connection(); }
        [[nodiscard]] SQLiteConnection& operator*() const { return Connection(); }

    private:
        friend class SQLiteConnectionWithLock;
        explicit LockHandle(detail::LockedConnectionCore& core) : _core(&core) { _core->Lock(); }

        detail::LockedConnectionCore* _core;
    };

    //! Opens the database as SQLiteConnection does and starts the executor thread.
    explicit SQLiteConnectionWithLock(SQLiteConnectionString connectionString);
    explicit SQLiteConnectionWithLock(const QString& databasePath);
    //! Waits for the queued jobs, then closes the database without raising. Destroyed from one
    //! of its own jobs, it leaves the queued jobs to finish and the database to close after them.
    ~SQLiteConnectionWithLock();

    SQLiteConnectionWithLock(const SQLiteConnectionWithLock&) = delete;
    SQLiteConnectionWithLock& operator=(const SQLiteConnectionWithLock&) = delete;

    //! Takes the connection's re-entrant lock until the handle is released.
    [[nodiscard]] LockHandle Lock() { return LockHandle(*_core); }

    [[nodiscard]] const SQLiteConnectionString& ConnectionString() const noexcept
    {
        return _core->Connection().ConnectionString();
    }
    [[nodiscard]] const QString& DatabasePath() const noexcept { return ConnectionString().DatabasePath; }
    //! Whether the database is open; safe from any thread, also while it is being closed.
    [[nodiscard]] bool IsOpen() const noexcept { return _core->Connection().IsOpen(); }

    //! Closes the database after the jobs queued before it, on the executor, and waits for that;
    //! raises the SQLite error when closing fails. From inside a job it closes at once.
    //! InvalidOperationException when the calling thread holds Lock() (the close could never run).
    void Close();
    //! The same without blocking the caller.
    [[nodiscard]] QCoro::Task<> CloseAsync();

    //! Whether the calling thread is the executor's.
    [[nodiscard]] bool IsExecutorThread() const noexcept { return _executor->IsCurrentThread(); }

    //! Runs `work(mapper)` as one job on the executor while holding the lock, and resumes the
    //! caller on its own thread with the result, or with the job's failure.
    template <typename F>
    [[nodiscard]] auto RunLockedAsync(F work) -> QCoro::Task<std::invoke_result_t<F&, SQLiteConnection&>>;

    //! Queues `work(mapper)` as one job under the lock without waiting for it: for work that
    //! must run behind the jobs queued before it even when nobody can await it (a destructor).
    //! A failure escaping the work is logged.
    template <typename F>
    void PostLocked(F work);

    //! The mapper's table query over T on this connection.
    template <typename T>
    [[nodiscard]] TableQuery<T> Table();

private:
    static void LogJobFailure(std::exception_ptr failure);

    std::shared_ptr<detail::LockedConnectionCore> _core;
    std::unique_ptr<detail::SerialExecutor> _executor;
};

template <typename F>
auto SQLiteConnectionWithLock::RunLockedAsync(F work) -> QCoro::Task<std::invoke_result_t<F&, SQLiteConnection&>>
{
    using Result = std::invoke_result_t<F&, SQLiteConnection&>;
    using Done = Threading::detail::CompletionState<void>;
    // The frame holds this object until the job is back; the job holds only what it touches.
    const std::shared_ptr<SQLiteConnectionWithLock> self = shared_from_this();
    auto outcome = std::make_shared<detail::Outcome<Result>>();
    auto done = std::make_shared<Done>();
    _executor->Post([core = _core, outcome, done, work = std::move(work)]() mutable {
        {
            // The work (and whatever it captured) ends inside the job, before the caller resumes.
            F local = std::move(work);
            try {
                LockHandle lock(*core);
                if constexpr (std::is_void_v<Result>)
                    local(lock.Connection());
                else
                    outcome->Value.emplace(local(lock.Connection()));
            } catch (...) {
                outcome->Error = std::current_exception();
            }
        }
        done->TryComplete(Threading::detail::VoidResult());
    });
    co_await Threading::detail::CompletionAwaiter<void>(std::move(done));
    if (outcome->Error)
        std::rethrow_exception(outcome->Error);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*outcome->Value);
}

template <typename F>
void SQLiteConnectionWithLock::PostLocked(F work)
{
    _executor->Post([core = _core, work = std::move(work)]() mutable {
        try {
            F local = std::move(work);
            LockHandle lock(*core);
            local(lock.Connection());
        } catch (...) {
            LogJobFailure(std::current_exception());
        }
    });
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
