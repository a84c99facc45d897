#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <future>

namespace Lumivast::Common::Sqlite::Database {

SQLiteConnection& SQLiteConnectionWithLock::LockHandle::Connection() const
{
    if (!_core)
        throw System::InvalidOperationException(QStringLiteral("The connection's lock has been released"));
    return _core->Connection();
}

SQLiteConnectionWithLock::SQLiteConnectionWithLock(SQLiteConnectionString connectionString)
    : _core(std::make_shared<detail::LockedConnectionCore>(std::move(connectionString)))
    , _executor(std::make_unique<detail::SerialExecutor>())
{
}

SQLiteConnectionWithLock::SQLiteConnectionWithLock(const QString& databasePath)
    : SQLiteConnectionWithLock(SQLiteConnectionString(databasePath))
{
}

SQLiteConnectionWithLock::~SQLiteConnectionWithLock()
{
    const bool fromOwnJob = _executor->IsCurrentThread();
    // Runs the queued jobs first; from one of its own jobs the thread finishes them on its own.
    _executor.reset();
    if (fromOwnJob)
        return; // the last queued job to end takes the mapper with it, which closes the database
    try {
        LockHandle lock(*_core);
        lock->Close();
    } catch (...) {
        // The mapper's destructor closes whatever is left without raising.
    }
}

void SQLiteConnectionWithLock::Close()
{
    if (_executor->IsCurrentThread()) {
        LockHandle lock(*_core);
        lock->Close();
        return;
    }
    if (_core->IsHeldByCurrentThread())
        throw System::InvalidOperationException(
            QStringLiteral("Cannot close the connection while holding its lock: the close waits for "
                           "the jobs queued before it, which need the lock"));
    // Waits on its own latch, never by running the job here: the job keeps its place in the
    // queue and runs on the executor.
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> done = closed->get_future();
    _executor->Post([core = _core, closed]() {
        std::exception_ptr failure;
        try {
            LockHandle lock(*core);
            lock->Close();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            closed->set_exception(failure);
        else
            closed->set_value();
    });
    done.get();
}

QCoro::Task<> SQLiteConnectionWithLock::CloseAsync()
{
    return RunLockedAsync([](SQLiteConnection& connection) { connection.Close(); });
}

void SQLiteConnectionWithLock::LogJobFailure(std::exception_ptr failure)
{
    Debugging::Logger::Error(QStringLiteral("A queued job of the database connection failed: ")
                             + System::ExceptionFullText(failure));
}

} // namespace Lumivast::Common::Sqlite::Database
