#pragma once

// Fixtures for tests of file work that runs on the global thread pool.

#include <QDir>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace Lumivast::Common::Util::Testing {

//! Keeps the global thread pool busy, so that work started meanwhile waits in its queue until
//! Release() (or the end of the fixture): a test can then change what the work must not depend
//! on before the work begins. Restores the pool's thread limit.
class HeldGlobalPool
{
public:
    HeldGlobalPool()
        : _pool(*QThreadPool::globalInstance())
        , _previousMaxThreadCount(_pool.maxThreadCount())
        , _gates(std::make_shared<Gates>())
    {
        _pool.setMaxThreadCount(1);
        // The pool thread keeps the gates alive until it has left them.
        _pool.start([gates = _gates] {
            gates->started.release();
            gates->release.acquire();
        });
        _gates->started.acquire();
    }
    ~HeldGlobalPool()
    {
        Release();
        _pool.setMaxThreadCount(_previousMaxThreadCount);
    }
    HeldGlobalPool(const HeldGlobalPool&) = delete;
    HeldGlobalPool& operator=(const HeldGlobalPool&) = delete;

    //! Lets the queued work run.
    void Release()
    {
        if (_released)
            return;
        _released = true;
        _gates->release.release();
    }

private:
    struct Gates
    {
        QSemaphore started;
        QSemaphore release;
    };

    QThreadPool& _pool;
    int _previousMaxThreadCount;
    std::shared_ptr<Gates> _gates;
    bool _released = false;
};

//! Sets the process's working directory and puts the previous one back.
class WorkingDirectory
{
public:
    explicit WorkingDirectory(const QString& path)
        : _previous(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(path)) << path.toStdString();
    }
    ~WorkingDirectory() { QDir::setCurrent(_previous); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    void Change(const QString& path) { EXPECT_TRUE(QDir::setCurrent(path)) << path.toStdString(); }

private:
    QString _previous;
};

} // namespace Lumivast::Common::Util::Testing
