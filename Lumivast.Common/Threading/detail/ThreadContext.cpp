#include "Lumivast.Common/Threading/detail/ThreadContext.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <mutex>
#include <utility>
#include <vector>

namespace Lumivast::Common::Threading::detail {

//! The posting target of one thread: a plain object living there, until the thread ends.
class ThreadResumer
{
public:
    ThreadResumer() : _target(std::make_unique<QObject>()) {}

    //! False once the thread has ended.
    bool Post(std::coroutine_handle<> handle)
    {
        std::lock_guard guard(_mutex);
        if (!_target)
            return false;
        return QMetaObject::invokeMethod(_target.get(), Resumption(handle), Qt::QueuedConnection);
    }

    //! Called on the thread as it ends: resumptions still queued run now, here.
    void End()
    {
        std::unique_ptr<QObject> target;
        {
            std::lock_guard guard(_mutex);
            target = std::move(_target);
        }
        if (!QCoreApplication::instance()) {
            // The process is ending: no coroutine is resumed any more, and the object is not
            // deleted without its application. It stays reachable until the process is gone, so
            // leak checkers do not count it.
            KeepUntilExit(std::move(target));
            return;
        }
        QCoreApplication::sendPostedEvents(target.get());
        target.reset(); // drops (and so runs, see Resumption) whatever was posted meanwhile
    }

private:
    static void KeepUntilExit(std::unique_ptr<QObject> target)
    {
        // Both never destroyed, on purpose: threads may still end while statics are destroyed.
        static auto* const mutex = new std::mutex();
        static auto* const kept = new std::vector<QObject*>();
        std::lock_guard guard(*mutex);
        kept->push_back(target.release());
    }

    // Resumes the coroutine when delivered; an event that is dropped undelivered (its thread
    // ended) resumes it as it is destroyed, on that thread.
    class Resumption
    {
    public:
        explicit Resumption(std::coroutine_handle<> handle) : _handle(handle) {}
        Resumption(Resumption&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
        Resumption(const Resumption&) = delete;
        Resumption& operator=(const Resumption&) = delete;
        Resumption& operator=(Resumption&&) = delete;
        ~Resumption()
        {
            if (_handle)
                std::exchange(_handle, {}).resume();
        }
        void operator()()
        {
            if (_handle)
                std::exchange(_handle, {}).resume();
        }

    private:
        std::coroutine_handle<> _handle;
    };

    std::mutex _mutex;
    std::unique_ptr<QObject> _target;
};

namespace {

// Owned by the thread; ends the context when the thread ends.
struct ThreadContextOwner
{
    ThreadContext context = std::make_shared<ThreadResumer>();
    ~ThreadContextOwner() { context->End(); }
};

} // namespace

bool CurrentThreadRunsEvents()
{
    QThread* const thread = QThread::currentThread();
    const QCoreApplication* const application = QCoreApplication::instance();
    if (application && thread == application->thread())
        return true;
    return thread->loopLevel() > 0;
}

ThreadContext CurrentThreadContext()
{
    if (!CurrentThreadRunsEvents())
        return nullptr;
    thread_local const ThreadContextOwner owner;
    return owner.context;
}

ThreadContext RequireThreadContext()
{
    ThreadContext context = CurrentThreadContext();
    if (!context)
        throw System::InvalidOperationException(
            QStringLiteral("Cannot wait here: this thread runs no event loop, so nothing could resume the "
                           "waiting coroutine. Wait on the application's thread or on a thread whose event "
                           "loop runs."));
    return context;
}

void ResumeOn(const ThreadContext& context, std::coroutine_handle<> handle)
{
    if (context && context->Post(handle))
        return;
    handle.resume();
}

} // namespace Lumivast::Common::Threading::detail
