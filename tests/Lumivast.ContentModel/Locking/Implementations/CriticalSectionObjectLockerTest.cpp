/*
 * Tests a locker that couples two things: holding an object lock also blocks a critical section
 * and cancels the work inside it. WatchingLocker stands between the tested locker and a real
 * DictionaryObjectLocker and wraps the locks it gives out in a WatchedLock, which records whether
 * the section was still blocked at release. That record shows the release order, which the final
 * state alone could not. Fixture gives the watcher and the tested locker the same section, or the
 * record would mean nothing.
 */
#include "Lumivast.ContentModel/Locking/Implementations/CriticalSectionObjectLocker.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Locking/Implementations/CombinedUnlocker.h"
#include "Lumivast.ContentModel/Locking/Implementations/DictionaryObjectLocker.h"
#include "Lumivast.ContentModel/Locking/ReentrantCriticalSectionLocker.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::ContentModel::BoxedObject;
using Lumivast::ContentModel::Locking::IObjectLock;
using Lumivast::ContentModel::Locking::IObjectLocker;
using Lumivast::ContentModel::Locking::ReentrantCriticalSectionLocker;
using Lumivast::ContentModel::Locking::Implementations::CombinedUnlocker;
using Lumivast::ContentModel::Locking::Implementations::CriticalSectionObjectLocker;
using Lumivast::ContentModel::Locking::Implementations::DictionaryObjectLocker;
using Lumivast::Testing::WaitFor;

namespace {

struct Mould
{
};

using Handle = std::shared_ptr<IObjectLock>;

// Notes, as an object lock is released, whether the critical section was still blocked.
class WatchedLock : public IObjectLock
{
public:
    WatchedLock(Handle inner, std::shared_ptr<ReentrantCriticalSectionLocker> section,
                std::shared_ptr<std::vector<bool>> blockedAtRelease)
        : _inner(std::move(inner)), _section(std::move(section)), _blockedAtRelease(std::move(blockedAtRelease))
    {
    }
    // The record must be taken before the inner lock is released, since it describes the moment of
    // release.
    void Dispose() override
    {
        _blockedAtRelease->push_back(_section->IsBlocked());
        _inner->Dispose();
    }

private:
    Handle _inner;
    std::shared_ptr<ReentrantCriticalSectionLocker> _section;
    std::shared_ptr<std::vector<bool>> _blockedAtRelease;
};

// The using lines bring back the base overloads that the overrides below would otherwise hide.
class WatchingLocker : public IObjectLocker
{
public:
    using IObjectLocker::IsLocked;
    using IObjectLocker::Lock;
    using IObjectLocker::TryLock;

    explicit WatchingLocker(std::shared_ptr<ReentrantCriticalSectionLocker> section) : _section(std::move(section)) {}

    // Starts the inner wait right away and leaves only the wrapping to a static coroutine. That
    // one owns its shared pointers and does not use this while suspended.
    QCoro::Task<Handle> Lock(const std::type_info& type, BoxedObject id, std::stop_token token) override
    {
        return Wrap(_inner.Lock(type, std::move(id), std::move(token)), _section, blockedAtRelease);
    }
    Handle TryLock(const std::type_info& type, BoxedObject id) override
    {
        Handle inner = _inner.TryLock(type, std::move(id));
        // A held object gives null, which is passed on unwrapped so that the caller can still tell
        // failure.
        return inner ? std::make_shared<WatchedLock>(inner, _section, blockedAtRelease) : nullptr;
    }
    bool IsLocked(const std::type_info& type, const BoxedObject& id) override { return _inner.IsLocked(type, id); }

    std::shared_ptr<std::vector<bool>> blockedAtRelease = std::make_shared<std::vector<bool>>();

private:
    static QCoro::Task<Handle> Wrap(QCoro::Task<Handle> wait, std::shared_ptr<ReentrantCriticalSectionLocker> section,
                                    std::shared_ptr<std::vector<bool>> blocked)
    {
        Handle inner = co_await std::move(wait);
        co_return std::make_shared<WatchedLock>(inner, section, blocked);
    }

    DictionaryObjectLocker _inner;
    std::shared_ptr<ReentrantCriticalSectionLocker> _section;
};

struct Fixture
{
    // The order of the members counts: the section goes into the watcher, and both go into the
    // locker.
    std::shared_ptr<ReentrantCriticalSectionLocker> section = std::make_shared<ReentrantCriticalSectionLocker>();
    std::shared_ptr<WatchingLocker> objects = std::make_shared<WatchingLocker>(section);
    CriticalSectionObjectLocker locker{objects, section};
};

TEST(CriticalSectionObjectLockerTest, AnObjectLockBlocksTheSectionUntilReleased)
{
    Fixture f;
    std::stop_token entered;
    // TryEnter fills in the token for the work inside the section; taking the object lock below
    // requests its stop.
    ASSERT_TRUE(f.section->TryEnter(entered));

    Handle lock = f.locker.TryLock(typeid(Mould), 1);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(entered.stop_requested()); // the work inside the section was cancelled
    EXPECT_TRUE(f.section->IsBlocked());
    EXPECT_TRUE(f.locker.IsLocked(typeid(Mould), 1));
    EXPECT_EQ(f.locker.TryLock(typeid(Mould), 1), nullptr);

    lock->Dispose();
    // One entry, false: the section was free again before the object was. The other order would
    // record true.
    EXPECT_EQ(*f.objects->blockedAtRelease, std::vector<bool>{false}); // block released first
    EXPECT_FALSE(f.section->IsBlocked());
    EXPECT_FALSE(f.locker.IsLocked(typeid(Mould), 1));
    // The tested lock has to absorb this itself, as a dictionary lock throws when it is disposed
    // again on a free object.
    EXPECT_NO_THROW(lock->Dispose()); // a second disposal does nothing
    EXPECT_EQ(f.objects->blockedAtRelease->size(), 1u);
}

TEST(CriticalSectionObjectLockerTest, LockWaitsThenBlocks)
{
    Fixture f;
    Handle lock = WaitFor(f.locker.Lock(typeid(Mould), 2, std::stop_token()));
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(f.section->IsBlocked());

    // Dropped without disposal, both parts release themselves.
    lock.reset();
    EXPECT_FALSE(f.section->IsBlocked());
    EXPECT_FALSE(f.locker.IsLocked(typeid(Mould), 2));
}

TEST(CriticalSectionObjectLockerTest, CancelledByTheTimeTheObjectIsHeldGivesNothing)
{
    Fixture f;
    std::stop_source cancel;
    cancel.request_stop();
    // A free object is locked without looking at the token; the token then undoes it.
    EXPECT_EQ(WaitFor(f.locker.Lock(typeid(Mould), 3, cancel.get_token())), nullptr);
    // A null result alone would not show that the object, held for a moment, was given back.
    EXPECT_FALSE(f.locker.IsLocked(typeid(Mould), 3));
    EXPECT_FALSE(f.section->IsBlocked());
}

TEST(CriticalSectionObjectLockerTest, MissingPartsAreNamed)
{
    auto section = std::make_shared<ReentrantCriticalSectionLocker>();
    auto objects = std::make_shared<DictionaryObjectLocker>();
    // Runs one construction and turns the null argument exception into the name it carries, so
    // each check compares one string.
    auto nameOf = [](auto make) -> std::string {
        try {
            make();
        } catch (const ArgumentNullException& e) {
            return e.ParamName().toStdString();
        }
        return "no exception";
    };
    EXPECT_EQ(nameOf([&] { CriticalSectionObjectLocker(nullptr, section); }), "delegateLocker");
    EXPECT_EQ(nameOf([&] { CriticalSectionObjectLocker(objects, nullptr); }), "criticalSectionLock");
    // With both parts missing, the object lock is checked first. The next check needs a real lock
    // to get past it.
    EXPECT_EQ(nameOf([&] { CombinedUnlocker(nullptr, nullptr); }), "objectLock");
    EXPECT_EQ(nameOf([&] { CombinedUnlocker(objects->TryLock(typeid(Mould), 1), nullptr); }), "criticalLock");
}

} // namespace
