#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"

#include <QThread>

#include <cstdio>

namespace Lumivast::Common::Sqlite::Database {

SQLiteConnectionWithLock::SQLiteConnectionWithLock(SQLiteConnectionString connectionString)
    : SQLiteConnection(std::move(connectionString))
    , _executor(std::make_unique<QThreadPool>())
{
    _executor->setMaxThreadCount(1);
    // The thread lives as long as the connection: statements of one connection keep one thread.
    _executor->setExpiryTimeout(-1);
}

SQLiteConnectionWithLock::SQLiteConnectionWithLock(const QString& databasePath)
    : SQLiteConnectionWithLock(SQLiteConnectionString(databasePath))
{
}

SQLiteConnectionWithLock::~SQLiteConnectionWithLock()
{
    if (IsExecutorThread()) {
        // Only reachable when a job's result held the last reference: the pool cannot wait for
        // its own thread, so it is left behind rather than deadlocking.
        std::fputs("SQLiteConnectionWithLock destroyed on its own executor thread; its executor "
                   "is left running\n",
                   stderr);
        (void)_executor.release();
    } else {
        _executor->waitForDone();
    }
    try {
        LockHandle lock = Lock();
        CloseNow();
    } catch (...) {
        // The base destructor closes whatever is left without raising.
    }
}

bool SQLiteConnectionWithLock::IsExecutorThread() const noexcept
{
    return _executorThread.load(std::memory_order_relaxed) == QThread::currentThreadId();
}

void SQLiteConnectionWithLock::Close()
{
    if (IsExecutorThread()) {
        LockHandle lock = Lock();
        CloseNow();
        return;
    }
    std::exception_ptr failure;
    QFuture<void> done = QtConcurrent::run(_executor.get(), [this, &failure]() {
        _executorThread.store(QThread::currentThreadId(), std::memory_order_relaxed);
        try {
            LockHandle lock = Lock();
            CloseNow();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    done.waitForFinished();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SQLiteConnectionWithLock::CloseAsync()
{
    return RunLockedAsync([](SQLiteConnectionWithLock& connection) { connection.CloseNow(); });
}

} // namespace Lumivast::Common::Sqlite::Database
