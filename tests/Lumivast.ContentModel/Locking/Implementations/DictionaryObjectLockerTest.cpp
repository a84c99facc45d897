/*
 * Checks a locker that keeps one lock per pair of type and id and serves waiting callers in the
 * order they came. StartLock begins a wait and returns a Waiter that Follow fills in the
 * background; after a release or cancellation a test calls Turn so that resumed waits can finish
 * before their flags are read. A released lock goes straight to the next in line, so the object is
 * not free in between.
 */
#include "Lumivast.ContentModel/Locking/Implementations/DictionaryObjectLocker.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/TaskCompat.h"
#include "Lumivast.ContentModel/Locking/IObjectLock.h"
#include "tests/support/AsyncTest.h"

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

using Lumivast::Common::System::ObjectDisposedException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::ContentModel::Box;
using Lumivast::ContentModel::Locking::IObjectLock;
using Lumivast::ContentModel::Locking::Implementations::DictionaryObjectLocker;
using Lumivast::Testing::WaitFor;

namespace {

struct Mould
{
};
struct Visit
{
};

using Handle = std::shared_ptr<IObjectLock>;

// Follows one caller's wait: the lock it got, or that it was cancelled.
struct Waiter
{
    std::optional<Handle> lock;
    bool cancelled = false;
    bool done = false;
};

QCoro::Task<void> Follow(QCoro::Task<Handle> wait, std::shared_ptr<Waiter> waiter)
{
    try {
        waiter->lock = co_await std::move(wait);
    } catch (const OperationCanceledException&) {
        waiter->cancelled = true;
    }
    // Set after a lock as well as after a cancellation; another exception would leave it false.
    waiter->done = true;
}

// Starts a wait and keeps following it in the background.
std::shared_ptr<Waiter> StartLock(DictionaryObjectLocker& locker, int id, std::stop_token token = {})
{
    auto waiter = std::make_shared<Waiter>();
    (void)Follow(locker.Lock(typeid(Mould), id, std::move(token)), waiter);
    return waiter;
}

// Lets posted continuations run.
void Turn()
{
    WaitFor(Lumivast::Common::Threading::TaskCompat::CompletedTask());
    QCoreApplication::processEvents();
}

TEST(DictionaryObjectLockerTest, TryLockTakesOnlyAFreeObject)
{
    DictionaryObjectLocker locker;
    Handle first = locker.TryLock(typeid(Mould), 5);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(locker.IsLocked(typeid(Mould), 5));
    EXPECT_EQ(locker.TryLock(typeid(Mould), 5), nullptr);
    // The same id of another type, or another id, is another object.
    EXPECT_NE(locker.TryLock(typeid(Visit), 5), nullptr);
    // The lock returned here is a temporary and releases itself at the end of the statement, so
    // nothing stays held.
    EXPECT_NE(locker.TryLock(typeid(Mould), 6), nullptr);
    EXPECT_NE(locker.TryLock(typeid(Mould), 5L), nullptr) << "an id of another type is another id";

    first->Dispose();
    EXPECT_FALSE(locker.IsLocked(typeid(Mould), 5));
    EXPECT_NE(locker.TryLock(typeid(Mould), QStringLiteral("5")), nullptr);
    EXPECT_NE(locker.TryLock(typeid(Mould), 5), nullptr);
}

TEST(DictionaryObjectLockerTest, WaitersGetTheLockInArrivalOrder)
{
    DictionaryObjectLocker locker;
    auto first = StartLock(locker, 1);
    ASSERT_TRUE(first->done); // a free object is locked at once
    auto second = StartLock(locker, 1);
    auto third = StartLock(locker, 1);
    // Without this turn the checks below would prove little, since a wait that was wrongly served
    // might not have resumed yet.
    Turn();
    EXPECT_FALSE(second->done);
    EXPECT_FALSE(third->done);

    (*first->lock)->Dispose();
    Turn();
    ASSERT_TRUE(second->done);
    EXPECT_FALSE(third->done);
    // Still locked: the release passed the object to the second caller instead of freeing it.
    EXPECT_TRUE(locker.IsLocked(typeid(Mould), 1));
    // Every holder has a lock of its own.
    EXPECT_NE(*second->lock, *first->lock);

    (*second->lock)->Dispose();
    Turn();
    ASSERT_TRUE(third->done);
    (*third->lock)->Dispose();
    EXPECT_FALSE(locker.IsLocked(typeid(Mould), 1));
}

TEST(DictionaryObjectLockerTest, CancelledWaiterLeavesTheLine)
{
    DictionaryObjectLocker locker;
    Handle holder = locker.TryLock(typeid(Mould), 1);
    std::stop_source cancel;
    auto leaving = StartLock(locker, 1, cancel.get_token());
    auto staying = StartLock(locker, 1);
    // The leaving wait stands first in line. If it kept its place, the release below would go to
    // it and staying would never be done.
    cancel.request_stop();
    Turn();
    EXPECT_TRUE(leaving->cancelled);

    holder->Dispose();
    Turn();
    ASSERT_TRUE(staying->done);
    EXPECT_FALSE(staying->cancelled);

    // A token cancelled already leaves the line at once.
    std::stop_source early;
    early.request_stop();
    // The object is still held by staying here. Were it free, the lock would be given at once and
    // the token not looked at.
    auto never = StartLock(locker, 1, early.get_token());
    Turn();
    EXPECT_TRUE(never->cancelled);
}

TEST(DictionaryObjectLockerTest, SecondReleaseNeverReachesTheNextHolder)
{
    DictionaryObjectLocker locker;
    Handle first = locker.TryLock(typeid(Mould), 3);
    auto second = StartLock(locker, 3);
    first->Dispose();
    Turn();
    ASSERT_TRUE(second->done);

    first->Dispose(); // handed over: a stale lock releases nothing
    EXPECT_TRUE(locker.IsLocked(typeid(Mould), 3));
    auto third = StartLock(locker, 3);
    Turn();
    EXPECT_FALSE(third->done);

    (*second->lock)->Dispose();
    Turn();
    ASSERT_TRUE(third->done);
    Handle last = *third->lock;
    last->Dispose();
    // With nobody waiting, the first disposal freed the object, so a second one is an error that
    // names type and id, unlike the silent one after a handover.
    try {
        last->Dispose();
        FAIL() << "no exception";
    } catch (const ObjectDisposedException& e) {
        EXPECT_EQ(e.ObjectName().toStdString(), "ObjectLock(Mould, 3)");
    }
    EXPECT_FALSE(locker.IsLocked(typeid(Mould), 3));
}

TEST(DictionaryObjectLockerTest, DroppedLockReleasesItself)
{
    DictionaryObjectLocker locker;
    Handle holder = locker.TryLock(typeid(Mould), 8);
    auto waiter = StartLock(locker, 8);
    holder.reset();
    Turn();
    ASSERT_TRUE(waiter->done);
    // Resets the handle inside the optional, not the optional itself; dropping this last handle
    // frees the object.
    waiter->lock->reset();
    EXPECT_FALSE(locker.IsLocked(typeid(Mould), 8));
}

} // namespace
