/*
 * Checks the helpers that lock an object by instance, by compile-time type and id, or by type_info
 * and id, all against a real DictionaryObjectLocker. The forms must agree on one key, so a lock
 * taken through one is seen and refused through the others. Lock returns a task, which WaitFor
 * runs to its end and whose exception it passes on; TryLock answers at once, with null when the
 * object is taken.
 */
#include "Lumivast.ContentModel/Locking/ObjectLockerExtensions.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TimeSpan.h"
#include "Lumivast.ContentModel/Locking/Implementations/DictionaryObjectLocker.h"
#include "tests/support/AsyncTest.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stop_token>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::ArgumentOutOfRangeException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::Common::System::TimeSpan;
using Lumivast::ContentModel::Locking::IObjectLock;
using Lumivast::ContentModel::Locking::ObjectLockerExtensions;
using Lumivast::ContentModel::Locking::Implementations::DictionaryObjectLocker;
using Lumivast::Testing::WaitFor;

namespace {

struct Mould
{
    QUuid Id;
};

// Held through a base: the run-time type is the object type.
struct Part
{
    // The virtual destructor makes Part polymorphic. Without it, typeid on a Part reference would
    // name Part even when the object is an Insert.
    virtual ~Part() = default;
    int Id = 4;
};
struct Insert : Part
{
};

using Handle = std::shared_ptr<IObjectLock>;
using X = ObjectLockerExtensions;

TEST(ObjectLockerExtensionsTest, InstanceAndTypeFormsNameTheSameObject)
{
    DictionaryObjectLocker locker;
    const auto mould = std::make_shared<Mould>(Mould{QUuid::createUuid()});

    Handle byInstance = WaitFor(X::Lock(locker, mould));
    EXPECT_TRUE(X::IsLocked<Mould>(locker, mould->Id));
    EXPECT_TRUE(X::IsLocked(locker, *mould));
    // A taken object gives null from TryLock, even when the same caller already holds the lock.
    EXPECT_EQ(X::TryLock<Mould>(locker, mould->Id), nullptr);
    EXPECT_EQ(X::TryLock(locker, mould), nullptr);
    byInstance->Dispose();

    Handle byType = WaitFor(X::Lock<Mould>(locker, mould->Id, std::stop_token()));
    EXPECT_TRUE(locker.IsLocked(typeid(Mould), mould->Id));
    byType->Dispose();
    EXPECT_FALSE(X::IsLocked(locker, mould));

    const std::shared_ptr<Part> insert = std::make_shared<Insert>();
    // The pointer's static type is Part, yet the lock must be filed under Insert with the default
    // id 4.
    Handle runTimeType = X::TryLock(locker, insert);
    EXPECT_TRUE(X::IsLocked<Insert>(locker, 4));
    EXPECT_FALSE(X::IsLocked<Part>(locker, 4));

    EXPECT_THROW((void)X::TryLock(locker, std::shared_ptr<Mould>()), ArgumentNullException);
}

TEST(ObjectLockerExtensionsTest, TimeOutsEndTheWaitLikeACancellation)
{
    DictionaryObjectLocker locker;
    const Mould mould{QUuid::createUuid()};
    struct Case
    {
        const char* name;
        std::function<QCoro::Task<Handle>()> lock;
    };
    const Case cases[] = {
        {"ZeroMilliseconds", [&] { return X::Lock(locker, mould, 0); }},
        {"ZeroSpan", [&] { return X::Lock(locker, typeid(Mould), mould.Id, TimeSpan::FromTicks(0)); }},
        {"ShortMilliseconds", [&] { return X::Lock<Mould>(locker, mould.Id, 20); }},
        {"ShortSpanWithToken",
         [&] { return X::Lock<Mould>(locker, mould.Id, TimeSpan::FromMilliseconds(20), std::stop_token()); }},
        {"InfiniteEndedByToken",
         [&] {
             static std::stop_source source;
             source = std::stop_source();
             // A time-out of -1 ms means no limit, so only the token can end this wait. The stop
             // is requested after Lock has handed back its task.
             auto wait = X::Lock(locker, typeid(Mould), mould.Id, TimeSpan::FromMilliseconds(-1), source.get_token());
             source.request_stop();
             return wait;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder keeps the object busy, so each case has to wait and fail; a zero time-out
        // fails in the same way as a short one.
        Handle holder = X::TryLock(locker, mould);
        ASSERT_NE(holder, nullptr);
        EXPECT_THROW(WaitFor(c.lock()), OperationCanceledException);
        holder->Dispose();
        // On a free object the same call takes the lock.
        if (std::string(c.name) != "InfiniteEndedByToken") {
            Handle free = WaitFor(c.lock());
            ASSERT_NE(free, nullptr);
            free->Dispose();
        }
        // A wait that was given up must leave nothing behind that takes the lock once the holder
        // lets go.
        EXPECT_FALSE(X::IsLocked(locker, mould));
    }
}

TEST(ObjectLockerExtensionsTest, NegativeTimeOutsOtherThanInfiniteAreRejected)
{
    DictionaryObjectLocker locker;
    EXPECT_THROW(WaitFor(X::Lock<Mould>(locker, 1, TimeSpan::FromMilliseconds(-2))), ArgumentOutOfRangeException);
    // The task is dropped here without being awaited, so this overload has to throw from the call
    // itself. -2 is the first value below the infinite -1.
    EXPECT_THROW((void)X::Lock<Mould>(locker, 1, -2), ArgumentOutOfRangeException);
}

} // namespace
