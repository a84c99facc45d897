/*
 * Checks an observable list with batch operations, mainly by the exact notifications it raises. A
 * Recorder subscribes to both events of the collection and turns them into short strings, so a
 * test can compare whole sequences. Range operations raise one collection notification, while the
 * property notifications for "Count" and "Item[]" still come for single items. A collection can
 * also be given an executor; the tests that do so queue its actions and, where needed, run them by
 * hand.
 */
#include "Lumivast.Common/Collection/BatchObservableCollection.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using Lumivast::Common::Collection::BatchObservableCollection;
using Lumivast::Common::ObjectModel::NotifyCollectionChangedAction;
using Lumivast::Common::ObjectModel::NotifyCollectionChangedEventArgs;
using Lumivast::Common::ObjectModel::PropertyChangedEventArgs;
namespace System = Lumivast::Common::System;

namespace {

using Collection = BatchObservableCollection<QString>;

// Writes the action, then new items after a plus and old items after a minus, both with their
// start index. Replacing b with X at index 1 gives "Replace+X@1-b@1". An Add or Remove without
// items still gets its part, as in "Remove-@2", so an empty notification stays visible.
QString Describe(const NotifyCollectionChangedEventArgs<QString>& e)
{
    // Indexed by the number of the action, so the order must match the enum's values.
    static const char* names[] = {"Add", "Remove", "Replace", "Move", "Reset"};
    QString text = QString::fromLatin1(names[int(e.Action)]);
    if (!e.NewItems.isEmpty() || e.Action == NotifyCollectionChangedAction::Add) {
        text += u'+' + e.NewItems.join(u',') + u'@' + QString::number(e.NewStartingIndex);
    }
    if (!e.OldItems.isEmpty() || e.Action == NotifyCollectionChangedAction::Remove) {
        text += u'-' + e.OldItems.join(u',') + u'@' + QString::number(e.OldStartingIndex);
    }
    return text;
}

//! Writes down every notification of a collection in order; property ones as their names.
struct Recorder
{
    // The handlers keep the address of this recorder, so it has to stay where it was built while
    // they are subscribed.
    explicit Recorder(Collection& collection)
        : collectionChanged(collection.CollectionChanged.SubscribeScoped(
              [this](const auto& e) { collectionEvents.append(Describe(e)); all.append(Describe(e)); }))
        , propertyChanged(collection.PropertyChanged.SubscribeScoped(
              [this](const PropertyChangedEventArgs& e) { all.append(e.PropertyName); }))
    {
    }
    void Clear()
    {
        collectionEvents.clear();
        all.clear();
    }
    // Compares whole entries, so "Count" is not found inside the text of a collection
    // notification.
    [[nodiscard]] int PropertyCount(const char* name) const
    {
        return int(all.count(QString::fromLatin1(name)));
    }

    QStringList collectionEvents;
    // Holds both kinds of notification in the order they arrive, whereas the list above leaves out
    // property names.
    QStringList all;
    // The subscriptions are declared after the lists. They are therefore made once the lists exist
    // and end before the lists are destroyed, so a handler does not write to a dead list.
    System::EventSubscription collectionChanged;
    System::EventSubscription propertyChanged;
};

QStringList Content(const Collection& collection)
{
    return QStringList(collection.Items());
}

QStringList L(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items) {
        list.append(QString::fromLatin1(item));
    }
    return list;
}

TEST(BatchObservableCollectionTest, AddRangeRaisesOneAddAndEveryPropertyNotification)
{
    Collection collection(L({"x"}));
    Recorder recorder(collection);
    collection.AddRange(L({"a", "b", "c"}));
    EXPECT_EQ(Content(collection), L({"x", "a", "b", "c"}));
    EXPECT_EQ(recorder.collectionEvents, QStringList{QStringLiteral("Add+a,b,c@-1")});
    // Three items give three pairs of property notifications, and the single Add follows when all
    // of them are in. Its index is -1, although the items start at 1.
    EXPECT_EQ(recorder.all, L({"Count", "Item[]", "Count", "Item[]", "Count", "Item[]", "Add+a,b,c@-1"}));
}

TEST(BatchObservableCollectionTest, InsertRangeRaisesOneAddWithoutIndex)
{
    Collection collection(std::vector<QString>{QStringLiteral("a"), QStringLiteral("d")});
    Recorder recorder(collection);
    // The input may be a different container from the QStringList used above. The items come first
    // and the index second.
    collection.InsertRange(std::vector<QString>{QStringLiteral("b"), QStringLiteral("c")}, 1);
    EXPECT_EQ(Content(collection), L({"a", "b", "c", "d"}));
    EXPECT_EQ(recorder.collectionEvents, QStringList{QStringLiteral("Add+b,c@-1")});
    EXPECT_EQ(recorder.PropertyCount("Count"), 2);
    // Index 9 lies beyond the four items, so the call fails instead of appending.
    EXPECT_THROW(collection.InsertRange(L({"z"}), 9), System::ArgumentOutOfRangeException);
}

TEST(BatchObservableCollectionTest, OpenScopeSuppressesCollectionNotificationsOnly)
{
    Collection collection;
    Recorder recorder(collection);
    {
        // The scope needs a name: a discarded temporary would end the suppression in the same
        // statement.
        const auto scope = collection.SuppressEvents();
        EXPECT_TRUE(collection.EventsAreSuppressed());
        collection.AddRange(L({"a", "b", "c"}));
        collection.Add(QStringLiteral("d"));
    }
    EXPECT_FALSE(collection.EventsAreSuppressed());
    // Notifications held back are not made up for when the scope ends. The property notifications
    // were not held back: three items from the range and one single item give four.
    EXPECT_TRUE(recorder.collectionEvents.isEmpty());
    EXPECT_EQ(recorder.PropertyCount("Count"), 4);
    EXPECT_EQ(recorder.PropertyCount("Item[]"), 4);
}

TEST(BatchObservableCollectionTest, ScopesNestAndEachEndsOnce)
{
    Collection collection;
    auto outer = collection.SuppressEvents();
    {
        auto inner = collection.SuppressEvents();
        inner.Dispose();
        inner.Dispose(); // a second disposal must not end the outer scope
        // Moving from a scope that has already ended must not revive it. Both objects are
        // destroyed at the end of the block, and the outer scope has to survive that too.
        auto moved = std::move(inner);
    }
    EXPECT_TRUE(collection.EventsAreSuppressed());
    outer.Dispose();
    EXPECT_FALSE(collection.EventsAreSuppressed());
}

struct ReplaceRangeCase
{
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores,
    // and it must be unique within the suite.
    const char* name;
    QStringList initial;
    QStringList items;
    int firstIndex;
    int replaceSize;
    QStringList expected;
};

class ReplaceRangeTest : public ::testing::TestWithParam<ReplaceRangeCase>
{
};

TEST_P(ReplaceRangeTest, ReplacesTheRangeAndRaisesOneReset)
{
    const auto& c = GetParam();
    Collection collection(c.initial);
    Recorder recorder(collection);
    collection.ReplaceRange(c.items, c.firstIndex, c.replaceSize);
    EXPECT_EQ(Content(collection), c.expected);
    EXPECT_EQ(recorder.collectionEvents, QStringList{QStringLiteral("Reset")});
}

// In the first case the four items from index 1, b to e, give way to X and Y, so a and f remain
// around them. A size of 0 turns the call into an insertion, an empty list turns it into a
// removal, and the index may equal the length, which appends.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ReplaceRangeTest,
    ::testing::Values(
        ReplaceRangeCase{"TwoOverFour", L({"a", "b", "c", "d", "e", "f"}), L({"X", "Y"}), 1, 4,
                         L({"a", "X", "Y", "f"})},
        ReplaceRangeCase{"FourOverTwo", L({"a", "b", "c", "d"}), L({"W", "X", "Y", "Z"}), 1, 2,
                         L({"a", "W", "X", "Y", "Z", "d"})},
        ReplaceRangeCase{"SameSize", L({"a", "b", "c"}), L({"X", "Y"}), 0, 2, L({"X", "Y", "c"})},
        ReplaceRangeCase{"EmptyRangeInserts", L({"a", "b"}), L({"X"}), 1, 0, L({"a", "X", "b"})},
        ReplaceRangeCase{"NothingRemovesTheRange", L({"a", "b", "c"}), {}, 0, 2, L({"c"})},
        ReplaceRangeCase{"AtTheEnd", L({"a", "b"}), L({"X", "Y"}), 2, 0, L({"a", "b", "X", "Y"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchObservableCollectionTest, ReplaceRangeChangesItemsOneByOne)
{
    Collection collection(L({"a", "b", "c", "d", "e", "f"}));
    Recorder recorder(collection);
    collection.ReplaceRange(L({"X", "Y"}), 1, 4);
    // Two removals (Count and Item[] each), then two overwrites (Item[] each).
    EXPECT_EQ(recorder.all, L({"Count", "Item[]", "Count", "Item[]", "Item[]", "Item[]", "Reset"}));
}

TEST(BatchObservableCollectionTest, ReplaceWithRaisesOneReset)
{
    Collection collection(L({"a", "b"}));
    Recorder recorder(collection);
    collection.ReplaceWith(L({"c", "d", "e"}));
    EXPECT_EQ(Content(collection), L({"c", "d", "e"}));
    EXPECT_EQ(recorder.collectionEvents, QStringList{QStringLiteral("Reset")});
}

TEST(BatchObservableCollectionTest, SwitchToMakesMinimalSingleChanges)
{
    Collection collection(L({"a", "b", "c", "d"}));
    Recorder recorder(collection);
    collection.SwitchTo(L({"a", "b", "c", "d"}));
    // Equal content must raise nothing at all, not even a property notification.
    EXPECT_TRUE(recorder.all.isEmpty());

    collection.SwitchTo(L({"a", "X", "c"}));
    EXPECT_EQ(Content(collection), L({"a", "X", "c"}));
    // The lists are compared index by index: a and c stay, b at 1 is replaced, and d at 3 is
    // surplus and removed.
    EXPECT_EQ(recorder.collectionEvents, L({"Replace+X@1-b@1", "Remove-d@3"}));

    recorder.Clear();
    collection.SwitchTo(L({"a", "X", "c", "e", "f"}));
    EXPECT_EQ(recorder.collectionEvents, L({"Add+e@3", "Add+f@4"}));

    recorder.Clear();
    collection.SwitchTo(QStringList());
    EXPECT_TRUE(collection.Items().isEmpty());
    // Surplus items go from the end, so the indexes of those still to be removed do not shift.
    EXPECT_EQ(recorder.collectionEvents,
              L({"Remove-f@4", "Remove-e@3", "Remove-c@2", "Remove-X@1", "Remove-a@0"}));
}

TEST(BatchObservableCollectionTest, RemoveItemsSkipsMissingItemsAndRaisesOneReset)
{
    Collection collection(L({"a", "b", "a", "c"}));
    Recorder recorder(collection);
    // One entry in the list removes one occurrence. The a at index 0 goes and the later one stays,
    // z is passed over, and c goes, which leaves b and a.
    collection.RemoveItems(L({"a", "z", "c"}));
    EXPECT_EQ(Content(collection), L({"b", "a"}));
    EXPECT_EQ(recorder.collectionEvents, QStringList{QStringLiteral("Reset")});
}

struct RemoveRangeCase
{
    const char* name;
    int start;
    int count;
    QStringList expected;
    const char* notification; // nullptr: fails naming "count"
};

class RemoveRangeTest : public ::testing::TestWithParam<RemoveRangeCase>
{
};

TEST_P(RemoveRangeTest, RemovesTheRangeWithOneRemove)
{
    const auto& c = GetParam();
    Collection collection(L({"a", "b", "c", "d"}));
    Recorder recorder(collection);
    if (c.notification == nullptr) {
        // Caught by hand because the name of the refused parameter is checked, which EXPECT_THROW
        // does not give access to.
        try {
            collection.RemoveRange(c.start, c.count);
            FAIL() << "the range was accepted";
        } catch (const System::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), QStringLiteral("count"));
        }
        // The range is checked before anything changes, so a refused call raises nothing, and the
        // content compared below is the initial one.
        EXPECT_TRUE(recorder.all.isEmpty());
    } else {
        collection.RemoveRange(c.start, c.count);
        EXPECT_EQ(recorder.collectionEvents, QStringList{QString::fromLatin1(c.notification)});
    }
    EXPECT_EQ(Content(collection), c.expected);
}

// Start plus count may not go beyond the four items: 3 + 2 is refused, and so is 5 + 0 although
// nothing would be removed. A count of 0 within the list still raises a Remove without items, and
// a count of -3 gives the same kind of result.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RemoveRangeTest,
    ::testing::Values(RemoveRangeCase{"Middle", 1, 2, L({"a", "d"}), "Remove-b,c@1"},
                      RemoveRangeCase{"All", 0, 4, {}, "Remove-a,b,c,d@0"},
                      RemoveRangeCase{"PastTheEnd", 3, 2, L({"a", "b", "c", "d"}), nullptr},
                      RemoveRangeCase{"ZeroCount", 2, 0, L({"a", "b", "c", "d"}), "Remove-@2"},
                      RemoveRangeCase{"NegativeCount", 1, -3, L({"a", "b", "c", "d"}), "Remove-@1"},
                      RemoveRangeCase{"ZeroCountPastTheEnd", 5, 0, L({"a", "b", "c", "d"}), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchObservableCollectionTest, NegativeStartFailsOnTheCallersThread)
{
    // Declared before the collection, because the executor refers to it and it has to outlive the
    // collection.
    std::deque<std::function<void()>> queued;
    Collection collection([&](std::function<void()> action) { queued.push_back(std::move(action)); });
    try {
        collection.RemoveRange(-1, 1);
        FAIL() << "a negative start was accepted";
    } catch (const System::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("start"));
    }
    // The negative start is found before any action is handed to the executor. If the check were
    // part of the queued action, the caller would not see the exception.
    EXPECT_TRUE(queued.empty());
}

TEST(BatchObservableCollectionTest, DeferringExecutorRunsEveryChangeLater)
{
    std::deque<std::function<void()>> queued;
    Collection collection([&](std::function<void()> action) { queued.push_back(std::move(action)); });
    Recorder recorder(collection);
    QStringList source = L({"a", "b"});
    collection.AddRange(source);
    source.append(QStringLiteral("late")); // the input was copied on the caller's thread
    // Valid although the list is still empty at this point, since the range is checked against the
    // content when the queued action runs.
    collection.RemoveRange(0, 1);
    EXPECT_EQ(collection.Count(), 0);
    EXPECT_TRUE(recorder.all.isEmpty());

    // Actions add further ones while they run, so the loop goes on until the queue is empty
    // instead of counting the two calls made above.
    while (!queued.empty()) {
        auto action = std::move(queued.front());
        queued.pop_front();
        action();
    }
    EXPECT_EQ(Content(collection), L({"b"}));
    EXPECT_EQ(recorder.collectionEvents, L({"Add+a,b@-1", "Remove-a@0"}));
    // Property notifications were queued behind the bodies already waiting.
    EXPECT_EQ(recorder.all, L({"Add+a,b@-1", "Remove-a@0", "Count", "Item[]", "Count", "Item[]",
                               "Count", "Item[]"}));
}

TEST(BatchObservableCollectionTest, ChangesInsideAHandlerNeedASingleSubscriber)
{
    Collection collection;
    auto first = collection.CollectionChanged.SubscribeScoped([&](const auto& e) {
        // The count keeps the handler from calling itself without end: the nested Add raises
        // another notification, but by then the count is 2.
        if (e.Action == NotifyCollectionChangedAction::Add && collection.Count() == 1) {
            collection.Add(QStringLiteral("from handler"));
        }
    });
    collection.Add(QStringLiteral("a"));
    EXPECT_EQ(Content(collection), L({"a", "from handler"}));

    // Clearing raises a notification that is no Add, so the handler does nothing, and the next Add
    // meets a count of 1 again.
    collection.Clear();
    auto second = collection.CollectionChanged.SubscribeScoped([](const auto&) {});
    // With a second subscriber, the change the first one makes inside its handler is refused, and
    // the exception passes out through the outer Add.
    EXPECT_THROW(collection.Add(QStringLiteral("a")), System::InvalidOperationException);
}

} // namespace
