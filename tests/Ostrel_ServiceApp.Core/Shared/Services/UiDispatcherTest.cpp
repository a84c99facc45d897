/*
 * Checks on which thread and at what moment the dispatcher runs its jobs. Jobs invoked from a
 * worker wait for the UI thread and run there in the order given; on the UI thread itself Invoke
 * runs a job at once, while Post still defers it. The test's own thread plays the UI thread, so
 * deferred jobs run when the test calls processEvents.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/UiDispatcher.h"

#include "Lumivast.Common/System/Exceptions.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using Ostrel_ServiceApp::Core::Shared::Services::UiDispatcher;

TEST(UiDispatcherTest, JobsFromAnotherThreadRunOnTheUiThreadInOrder)
{
    UiDispatcher dispatcher;
    EXPECT_TRUE(dispatcher.IsUiThread());
    std::vector<int> order;
    std::vector<QThread*> threads;
    // Starts as true, so the check below passes only if the worker really stored false.
    std::atomic<bool> workerSawUiThread{true};
    {
        Lumivast::Testing::EventLoopThread worker;
        std::atomic<bool> posted{false};
        worker.Post([&] {
            workerSawUiThread = dispatcher.IsUiThread();
            // The index is captured by value because the loop is over when the jobs run. The two
            // vectors need no lock, as the jobs touch them on the UI thread.
            for (int i = 0; i < 3; ++i)
                dispatcher.Invoke([&, i] {
                    order.push_back(i);
                    threads.push_back(QThread::currentThread());
                });
            posted = true;
        });
        // Sleeps and does not process events, which would run the queued jobs before the check
        // that order is still empty.
        while (!posted)
            QThread::msleep(1);
    }
    EXPECT_FALSE(workerSawUiThread);
    EXPECT_TRUE(order.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (QThread* thread : threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

TEST(UiDispatcherTest, InvokeOnTheUiThreadRunsAtOnceAndAFailingJobIsLogged)
{
    const Lumivast::Testing::LogCapture log;
    UiDispatcher dispatcher;
    bool ran = false;
    dispatcher.Invoke([&] { ran = true; });
    EXPECT_TRUE(ran);

    bool posted = false;
    // The failing job is queued first on purpose: the second must still run in the same round, so
    // the exception may not leave the dispatcher.
    dispatcher.Post([] { throw Lumivast::Common::System::InvalidOperationException(QStringLiteral("Kaputt")); });
    dispatcher.Post([&] { posted = true; });
    EXPECT_FALSE(posted);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted);
    EXPECT_TRUE(log.Contains(QStringLiteral("A job on the UI thread failed: ")));
}
