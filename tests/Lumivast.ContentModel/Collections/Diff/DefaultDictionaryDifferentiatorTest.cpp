/*
 * Compares dictionaries that map a type to its list of boxed objects, and checks the differences
 * reported for each type. Each comparison goes through FindDifferences, and the helper waits for
 * the task and returns its result or lets its exception out. A differentiator registered for a
 * type takes precedence over the default one. Further cases cover a missing side, cancellation and
 * a null default differentiator.
 */
#include "Lumivast.ContentModel/Collections/Diff/DefaultDictionaryDifferentiator.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Collections/Diff/DefaultEnumerableDifferentiator.h"
#include "tests/support/AsyncTest.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stop_token>
#include <typeindex>
#include <vector>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::ContentModel::Box;
using Lumivast::ContentModel::BoxedObject;
using Lumivast::ContentModel::Collections::Diff::DefaultDictionaryDifferentiator;
using Lumivast::ContentModel::Collections::Diff::DefaultEnumerableDifferentiator;
using Lumivast::ContentModel::Collections::Diff::IEnumerableDifferences;
using Lumivast::ContentModel::Collections::Diff::TypedDifferences;
using Lumivast::ContentModel::Collections::Diff::TypedObjects;
using Lumivast::Testing::WaitFor;

namespace {

// These empty structs serve as dictionary keys only; the lists filed under them hold plain boxed
// integers.
struct Mould
{
};
struct Spare
{
};
struct Visit
{
};

const std::type_index MouldType(typeid(Mould));
const std::type_index SpareType(typeid(Spare));
const std::type_index VisitType(typeid(Visit));

using Objects = std::vector<BoxedObject>;

std::shared_ptr<const TypedObjects> Dictionary(std::initializer_list<TypedObjects::value_type> entries)
{
    return std::make_shared<const TypedObjects>(entries);
}

// Blocks until the task is done, so tests can work with the result directly. Without an explicit
// token the comparison cannot be cancelled.
TypedDifferences Compare(DefaultDictionaryDifferentiator& differentiator,
                         std::shared_ptr<const TypedObjects> oldObjects,
                         std::shared_ptr<const TypedObjects> newObjects, std::stop_token token = {})
{
    return WaitFor(differentiator.FindDifferences(std::move(oldObjects), std::move(newObjects),
                                                  std::move(token)));
}

TEST(DefaultDictionaryDifferentiatorTest, ComparesEveryTypeOldSideFirst)
{
    DefaultDictionaryDifferentiator differentiator;
    const TypedDifferences result =
        Compare(differentiator,
                Dictionary({{MouldType, Objects{Box(1), Box(2)}}, {SpareType, Objects{Box(5)}}}),
                Dictionary({{VisitType, Objects{Box(9)}},
                            {SpareType, Objects{}},
                            {MouldType, Objects{Box(2), Box(3)}}}));

    // The new side lists its types as Visit, Spare, Mould, yet the result starts with the old
    // side's order and appends what only the new side has.
    ASSERT_EQ(result.Keys(), (std::vector<std::type_index>{MouldType, SpareType, VisitType}));
    const auto& moulds = *result.At(MouldType);
    // Old 1, 2 against new 2, 3 leaves 2 unchanged, 1 removed and 3 added.
    EXPECT_EQ(moulds.Unmodified(), Objects{Box(2)});
    EXPECT_EQ(moulds.Removed(), Objects{Box(1)});
    EXPECT_EQ(moulds.Added(), Objects{Box(3)});
    // An empty new list removes every old object; a type only the new side has is all added.
    EXPECT_EQ(result.At(SpareType)->Removed(), Objects{Box(5)});
    EXPECT_TRUE(result.At(SpareType)->Added().empty());
    EXPECT_EQ(result.At(VisitType)->Added(), Objects{Box(9)});
    EXPECT_TRUE(result.At(VisitType)->Removed().empty());
}

TEST(DefaultDictionaryDifferentiatorTest, OneSidedDictionariesPlaceEverythingDirectly)
{
    DefaultDictionaryDifferentiator differentiator;
    // The repeated Box(1) shows how duplicates are treated when there is no opposite side to
    // compare with.
    const auto objects = Dictionary({{MouldType, Objects{Box(1), Box(1), Box(2)}}});

    const TypedDifferences removed = Compare(differentiator, objects, nullptr);
    // Placed one by one, so the second equal object is refused.
    EXPECT_EQ(removed.At(MouldType)->Removed(), (Objects{Box(1), Box(2)}));

    const TypedDifferences added = Compare(differentiator, nullptr, objects);
    EXPECT_EQ(added.At(MouldType)->Added(), (Objects{Box(1), Box(2)}));

    // Two absent dictionaries are a valid input and give an empty result, not an error.
    EXPECT_TRUE(Compare(differentiator, nullptr, nullptr).IsEmpty());
}

// Records where it ran and answers with everything unchanged.
class RecordingDifferentiator : public DefaultEnumerableDifferentiator<>
{
public:
    // Passes the old objects for both sides, so the answer is the same whatever the new side
    // holds. A real comparison of different lists would not give it, which lets the test recognise
    // this differentiator's result.
    QCoro::Task<std::shared_ptr<IEnumerableDifferences<>>> FindDifferences(
        const std::vector<BoxedObject>& oldObjects, const std::vector<BoxedObject>&) override
    {
        ranOnMainThread = QThread::currentThread() == qApp->thread();
        ++calls;
        return DefaultEnumerableDifferentiator<>::FindDifferences(oldObjects, oldObjects);
    }

    // Atomic because a pool thread writes these members and the test thread reads them. The flag
    // starts as true, so a differentiator that is never called fails the thread check too.
    std::atomic<bool> ranOnMainThread{true};
    std::atomic<int> calls{0};
};

TEST(DefaultDictionaryDifferentiatorTest, TypedDifferentiatorsRunOnThePool)
{
    DefaultDictionaryDifferentiator differentiator;
    auto spares = std::make_shared<RecordingDifferentiator>();
    differentiator.TypedEnumerableDifferentiators().Add(SpareType, spares);
    // A registered type gets its own differentiator, any other the default one.
    EXPECT_EQ(differentiator.DifferentiatorForType(SpareType), spares);
    EXPECT_EQ(differentiator.DifferentiatorForType(MouldType),
              differentiator.DefaultEnumerableDifferentiator());

    const TypedDifferences result =
        Compare(differentiator, Dictionary({{SpareType, Objects{Box(1)}}, {MouldType, Objects{Box(1)}}}),
                Dictionary({{SpareType, Objects{Box(2)}}, {MouldType, Objects{Box(2)}}}));

    EXPECT_EQ(spares->calls, 1);
    EXPECT_FALSE(spares->ranOnMainThread);
    // Both types go from 1 to 2. Spare reports 1 as unmodified, which only the recording
    // differentiator would say; Mould reports 1 as removed, as the default comparison does.
    EXPECT_EQ(result.At(SpareType)->Unmodified(), Objects{Box(1)});
    EXPECT_EQ(result.At(MouldType)->Removed(), Objects{Box(1)});
}

TEST(DefaultDictionaryDifferentiatorTest, CancelledTokenEndsTheComparison)
{
    DefaultDictionaryDifferentiator differentiator;
    std::stop_source source;
    // Stopping before the call keeps the test independent of timing. The two sides are equal, so
    // the exception can come only from the token.
    source.request_stop();
    const auto objects = Dictionary({{MouldType, Objects{Box(1)}}, {SpareType, Objects{Box(2)}}});
    EXPECT_THROW(Compare(differentiator, objects, objects, source.get_token()),
                 OperationCanceledException);
}

TEST(DefaultDictionaryDifferentiatorTest, NullDefaultDifferentiatorIsRejected)
{
    // Caught by hand instead of with EXPECT_THROW because the parameter name is checked as well.
    try {
        DefaultDictionaryDifferentiator differentiator(nullptr);
        FAIL() << "no exception";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName().toStdString(), "defaultEnumerableDifferentiator");
    }
}

} // namespace
