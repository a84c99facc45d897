#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace Lumivast::Testing {

//! A write of another connection to the same file, made at the moment a test chooses: Start
//! hands the write to that connection's executor and returns once the write has been committed
//! or waits for the database's lock. A waiting write goes on waiting, as long as it takes (its
//! busy handler is this object's), and commits once it gets the lock; End waits for that.
class InterleavedWrite
{
public:
    using Write = std::function<void(Common::Sqlite::Database::SQLiteConnection&)>;

    explicit InterleavedWrite(std::shared_ptr<Common::Sqlite::Database::SQLiteConnectionWithLock> writer)
        : _writer(std::move(writer))
    {
        const auto locked = _writer->Lock();
        _busyTimeout = locked->BusyTimeout();
        sqlite3_busy_handler(locked->Handle(), &InterleavedWrite::OnBusy, this);
    }
    //! Waits for a started write to end and gives the connection its busy timeout back.
    ~InterleavedWrite()
    {
        if (_started)
            _ended.wait();
        _writer->Lock()->SetBusyTimeout(_busyTimeout);
    }
    InterleavedWrite(const InterleavedWrite&) = delete;
    InterleavedWrite& operator=(const InterleavedWrite&) = delete;

    //! Starts the write and answers whether it waits for the lock (false: it was committed at
    //! once). Once per object; never from the writer's own executor.
    bool Start(Write write)
    {
        _started = true;
        _writer->PostLocked([this, write = std::move(write)](Common::Sqlite::Database::SQLiteConnection& connection) {
            try {
                write(connection);
                Reached(false);
                _endedPromise.set_value();
            } catch (...) {
                Reached(false);
                _endedPromise.set_exception(std::current_exception());
            }
        });
        if (_reached.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the interleaved write neither ended nor waited for the lock";
            return false;
        }
        return _reached.get();
    }

    //! Waits for the write to end; rethrows its failure.
    void End() { _ended.get(); }

private:
    static int OnBusy(void* context, int count)
    {
        static_cast<InterleavedWrite*>(context)->Reached(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return count < 20000 ? 1 : 0; // some 20 s at most, so a test that never lets go ends
    }

    void Reached(bool waiting)
    {
        if (!_reachedOnce.exchange(true))
            _reachedPromise.set_value(waiting);
    }

    std::shared_ptr<Common::Sqlite::Database::SQLiteConnectionWithLock> _writer;
    std::chrono::milliseconds _busyTimeout{0};
    bool _started = false;
    std::atomic<bool> _reachedOnce{false};
    std::promise<bool> _reachedPromise;
    std::shared_future<bool> _reached = _reachedPromise.get_future().share();
    std::promise<void> _endedPromise;
    std::shared_future<void> _ended = _endedPromise.get_future().share();
};

} // namespace Lumivast::Testing
