/*
 * Tests a log target that forwards each entry to a list of other targets, and the list class
 * behind it. Forwarding is synchronous and in list order, so an exception from one target reaches
 * the caller and cuts off the rest. A list object given to the constructor stays shared with the
 * caller, whereas a vector or array is copied. Recording targets note the address of each entry
 * they receive, which lets the tests check identity and counts.
 */
#include "Lumivast.Common/Debugging/Log/MultiLogTarget.h"

#include "Lumivast.Common/Debugging/Log/LogEntry.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/Lumivast.Common/Debugging/Log/RecordingLogTarget.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

using namespace Lumivast::Common::Debugging;
using namespace Lumivast::Common::Debugging::Log;
using Lumivast::Common::Debugging::Testing::RecordingLogTarget;
namespace System = Lumivast::Common::System;

namespace {

TEST(MultiLogTarget, PassesTheSameEntryToEachTargetInOrder)
{
    std::vector<int> order;
    auto first = std::make_shared<RecordingLogTarget>([&](const LogEntry&) { order.push_back(1); });
    auto second = std::make_shared<RecordingLogTarget>([&](const LogEntry&) { order.push_back(2); });
    MultiLogTarget multi(first, second);

    const LogEntry entry(QStringLiteral("x"), Severity::Info);
    multi.Log(entry);

    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Comparing addresses shows that the targets received the caller's own entry and not a copy.
    EXPECT_EQ(first->Received(), std::vector<const LogEntry*>{&entry});
    EXPECT_EQ(second->Received(), std::vector<const LogEntry*>{&entry});
}

TEST(MultiLogTarget, SharesACallersListButCopiesASequenceOrArray)
{
    auto initial = std::make_shared<RecordingLogTarget>();
    auto added = std::make_shared<RecordingLogTarget>();

    auto shared = std::make_shared<LogTargetList>(std::vector<std::shared_ptr<ILogTarget>>{initial});
    MultiLogTarget overList(shared);

    std::vector<std::shared_ptr<ILogTarget>> sequence{initial};
    MultiLogTarget overSequence(sequence);
    std::array<std::shared_ptr<ILogTarget>, 1> array{initial};
    MultiLogTarget overArray(array);

    // All three sources are changed after construction; only the change to the shared list may
    // reach its forwarding target.
    shared->Add(added);
    sequence.push_back(added);
    array[0] = added;

    const LogEntry entry(QStringLiteral("x"), Severity::Info);
    overList.Log(entry);
    EXPECT_EQ(added->Received().size(), 1u);
    overSequence.Log(entry);
    overArray.Log(entry);
    // Still 1: the vector and array versions kept the old content and logged to initial, which
    // brings that to 3.
    EXPECT_EQ(added->Received().size(), 1u);
    EXPECT_EQ(initial->Received().size(), 3u);

    // Removal shows through the shared list as well: the next entry goes to added alone.
    EXPECT_TRUE(shared->Remove(initial));
    overList.Log(entry);
    EXPECT_EQ(initial->Received().size(), 3u);
    EXPECT_EQ(added->Received().size(), 2u);
}

TEST(MultiLogTarget, AFailingTargetStopsTheEntryForTheTargetsAfterIt)
{
    auto before = std::make_shared<RecordingLogTarget>();
    auto failing = std::make_shared<RecordingLogTarget>([](const LogEntry&) {
        throw System::InvalidOperationException(QStringLiteral("broken"));
    });
    auto after = std::make_shared<RecordingLogTarget>();
    MultiLogTarget multi{before, failing, after};

    EXPECT_THROW(multi.Log(LogEntry(QStringLiteral("x"), Severity::Info)),
                 System::InvalidOperationException);
    // Only counts are checked here, as the entry was a temporary and its recorded address is no
    // longer valid.
    EXPECT_EQ(before->Received().size(), 1u);
    EXPECT_TRUE(after->Received().empty());
}

TEST(MultiLogTarget, NullListsAndTargetsAreRefused)
{
    // Runs the action and returns the parameter name from the exception. A missing exception gives
    // a marker text, so it shows up as a failed comparison; other exception types pass through.
    const auto paramOf = [](auto&& action) {
        try {
            action();
        } catch (const System::ArgumentNullException& e) {
            return e.ParamName();
        }
        return QStringLiteral("<no exception>");
    };
    std::shared_ptr<ILogTarget> none;
    // The braces matter: with parentheses this line would declare a function named m and construct
    // nothing.
    EXPECT_EQ(paramOf([] { MultiLogTarget m{std::shared_ptr<LogTargetList>()}; }),
              QStringLiteral("targets"));
    // A null element is reported under the constructor's parameter, targets, while Add names its
    // own, target.
    EXPECT_EQ(paramOf([&] { MultiLogTarget m(std::vector{none}); }), QStringLiteral("targets"));
    EXPECT_EQ(paramOf([&] { LogTargetList().Add(none); }), QStringLiteral("target"));
}

TEST(MultiLogTarget, OwnerMayChangeTheSharedListWhileOtherThreadsLog)
{
    auto list = std::make_shared<LogTargetList>();
    auto stable = std::make_shared<RecordingLogTarget>();
    list->Add(stable);
    MultiLogTarget multi(list);

    std::atomic<bool> done{false};
    // Inserting at 0 puts the extra target ahead of the stable one, so positions shift constantly
    // while the loggers go through the list.
    std::thread owner([&] {
        while (!done.load()) {
            auto extra = std::make_shared<RecordingLogTarget>();
            list->Insert(0, extra);
            list->Remove(extra);
        }
    });
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t) {
        loggers.emplace_back([&multi] {
            for (int i = 0; i < 500; ++i)
                multi.Log(LogEntry(QString::number(i), Severity::Info));
        });
    }
    for (auto& logger : loggers)
        logger.join();
    done = true;
    owner.join();
    // Four threads with 500 entries each: the stable target must miss none and get none twice,
    // whatever happens in front of it.
    EXPECT_EQ(stable->Received().size(), 2000u);
    // The owner removes each extra target before checking the flag again, so only the stable one
    // is left.
    EXPECT_EQ(list->Count(), 1u);
}

TEST(LogTargetList, IndexedChangesKeepOrderAndCheckTheirIndex)
{
    auto a = std::make_shared<RecordingLogTarget>();
    auto b = std::make_shared<RecordingLogTarget>();
    auto c = std::make_shared<RecordingLogTarget>();
    LogTargetList list{a, c};
    // Index 1 puts b before c, which moves up to 2.
    list.Insert(1, b);
    const auto snapshot = list.Targets();
    EXPECT_EQ(*snapshot, (std::vector<std::shared_ptr<ILogTarget>>{a, b, c}));

    list.RemoveAt(0);
    EXPECT_EQ(*list.Targets(), (std::vector<std::shared_ptr<ILogTarget>>{b, c}));
    EXPECT_EQ(snapshot->size(), 3u); // an earlier version stays as it was
    // Two targets are left, so Insert accepts 0 to 2, the end included, and RemoveAt 0 to 1. The
    // values 3 and 2 are the first ones out of range.
    EXPECT_THROW(list.Insert(3, a), System::ArgumentOutOfRangeException);
    EXPECT_THROW(list.RemoveAt(2), System::ArgumentOutOfRangeException);
    // Removing an absent target is no error. It also shows that the refused Insert did not add a.
    EXPECT_FALSE(list.Remove(a));
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

} // namespace
