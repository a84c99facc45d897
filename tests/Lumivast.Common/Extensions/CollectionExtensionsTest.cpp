/*
 * Checks AddRange, which adds a sequence or separate values to a collection, and TryAddRange,
 * which offers items to a collection that may refuse them. Both return the very object they were
 * given, so calls can be chained. The target decides what adding means: lists append, sets ignore
 * duplicates and maps keep the entry they had. Collection and content can also be passed as
 * pointers, and a null one raises an ArgumentNullException that names the parameter.
 */
#include "Lumivast.Common/Extensions/CollectionExtensions.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <QList>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <ranges>
#include <set>
#include <vector>

using Lumivast::Common::Extensions::CollectionExtensions;
using Lumivast::Common::System::ArgumentNullException;

namespace {

// A producer/consumer collection with a capacity, refusing items once full and any negative one.
class BoundedBag
{
public:
    explicit BoundedBag(std::size_t capacity)
        : _capacity(capacity)
    {
    }
    // A refusal shows only in the return value and leaves the items untouched, so the caller can
    // go on with the next item.
    bool TryAdd(int item)
    {
        if (items.size() >= _capacity || item < 0)
            return false;
        items.push_back(item);
        return true;
    }
    // Public so that a test can compare which items were accepted and in what order.
    std::vector<int> items;

private:
    std::size_t _capacity;
};

TEST(CollectionExtensionsTest, AddRangeAppendsInOrderAndReturnsTheCollection)
{
    std::vector<int> list{1, 2};
    // The address is compared as well as the content, because a returned copy would have equal
    // items but break chaining on the original.
    std::vector<int>& same = CollectionExtensions::AddRange(list, std::vector<int>{3, 4});
    EXPECT_EQ(&same, &list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));

    EXPECT_EQ(&CollectionExtensions::AddRange(list, std::vector<int>{}), &list);
    EXPECT_EQ(list.size(), 4u);

    // Chained, from other kinds of sequence, into other kinds of list.
    std::list<QString> linked;
    // The inner call adds "a" and hands linked back, so the outer call appends "b" to the same
    // list.
    CollectionExtensions::AddRange(CollectionExtensions::AddRange(linked, QList<QString>{QStringLiteral("a")}),
                                   std::vector<QString>{QStringLiteral("b")});
    EXPECT_EQ(linked, (std::list<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    QList<int> qlist{0};
    // The view yields 2 and then 1, and the items are appended in that order behind the 0. This
    // shows that a lazy range works as content, not just a container.
    CollectionExtensions::AddRange(qlist, std::vector<int>{1, 2} | std::views::reverse);
    EXPECT_EQ(qlist, (QList<int>{0, 2, 1}));
}

TEST(CollectionExtensionsTest, SetsAndMapsFollowTheirOwnAddRules)
{
    std::set<int> set{2};
    // Only 3 and 1 are new. The second 3, the 2 that was there from the start and the second 1
    // change nothing, and no error is raised for them.
    CollectionExtensions::AddRange(set, std::vector<int>{3, 1, 3, 2, 1});
    EXPECT_EQ(set, (std::set<int>{1, 2, 3}));

    QSet<QString> qset;
    CollectionExtensions::AddRange(qset, QStringList{QStringLiteral("x"), QStringLiteral("x")});
    EXPECT_EQ(qset.size(), 1);

    // A map keeps the entry it had.
    std::map<int, QString> map{{1, QStringLiteral("old")}};
    // Key 1 is taken, so its new value is dropped silently, while key 2 is inserted.
    CollectionExtensions::AddRange(map, std::vector<std::pair<const int, QString>>{{1, QStringLiteral("new")},
                                                                                {2, QStringLiteral("two")}});
    EXPECT_EQ(map.at(1), QStringLiteral("old"));
    EXPECT_EQ(map.at(2), QStringLiteral("two"));
}

TEST(CollectionExtensionsTest, AListAppendedToItselfDoublesOnce)
{
    std::vector<QString> list{QStringLiteral("a"), QStringLiteral("b")};
    // Source and target are the same vector, so a plain loop of push_back would read through
    // iterators that a reallocation invalidates, or chase an end that keeps moving. The items
    // present at the start must be added exactly once, which gives 4 items from 2.
    CollectionExtensions::AddRange(list, list);
    EXPECT_EQ(list, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"),
                                          QStringLiteral("b")}));
}

TEST(CollectionExtensionsTest, AddRangeOfValues)
{
    std::vector<QString> list;
    // The values need not share a type: the plain literal "c" is converted to the item type
    // QString.
    CollectionExtensions::AddRange(list, QStringLiteral("a"), QStringLiteral("b"), "c");
    EXPECT_EQ(list, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // A call without any values is valid and returns the unchanged collection.
    EXPECT_EQ(&CollectionExtensions::AddRange(list), &list);
    EXPECT_EQ(list.size(), 3u);

    // A single list given to a list of lists is one value, not a sequence.
    std::vector<std::vector<int>> lists;
    CollectionExtensions::AddRange(lists, std::vector<int>{1, 2});
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], (std::vector<int>{1, 2}));

    std::set<int> set;
    // Separate values follow the rules of the set too, so the second 5 is dropped.
    CollectionExtensions::AddRange(set, 5, 5, 4);
    EXPECT_EQ(set, (std::set<int>{4, 5}));
}

TEST(CollectionExtensionsTest, HoldersAndTheirAbsence)
{
    auto held = std::make_shared<std::vector<int>>();
    // For a holder, the reference returned is to the shared pointer itself, not to the vector
    // inside it.
    const std::shared_ptr<std::vector<int>>& result = CollectionExtensions::AddRange(held, std::vector<int>{1});
    EXPECT_EQ(&result, &held);
    const std::vector<int> more{2, 3};
    // Both raw pointers are followed to their vectors, so 2 and 3 land behind the 1 added through
    // the shared pointer.
    CollectionExtensions::AddRange(held.get(), &more);
    EXPECT_EQ(*held, (std::vector<int>{1, 2, 3}));

    // One call that must fail: name labels the test output, and param is the parameter the
    // exception has to report.
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* param;
    };
    std::vector<int> list;
    const std::vector<int>* noContent = nullptr;
    std::vector<int>* noList = nullptr;
    BoundedBag bag(1);
    BoundedBag* noBag = nullptr;
    // The calls capture the locals above by reference. When both pointers are null, the collection
    // is reported, so it has to be checked before the content.
    for (const auto& c : {
             Case{"collection", [&] { CollectionExtensions::AddRange(noList, more); }, "collection"},
             Case{"content", [&] { CollectionExtensions::AddRange(list, noContent); }, "content"},
             Case{"collection first", [&] { CollectionExtensions::AddRange(noList, noContent); }, "collection"},
             Case{"values", [&] { CollectionExtensions::AddRange(noList, 1, 2); }, "collection"},
             Case{"try collection", [&] { CollectionExtensions::TryAddRange(noBag, more); }, "collection"},
             Case{"try content", [&] { CollectionExtensions::TryAddRange(bag, noContent); }, "content"},
         }) {
        try {
            c.call();
            // Reached only if the call returned without throwing.
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), QString::fromUtf8(c.param)) << c.name;
        }
    }
    // The null content was noticed before anything was added.
    EXPECT_TRUE(list.empty());
}

TEST(CollectionExtensionsTest, TryAddRangeSkipsRefusedItems)
{
    BoundedBag bag(3);
    // With room for 3, the items 1, 2 and 3 get in, -1 and -2 are refused for their sign, and 4
    // and 5 because the bag is full. Stopping at the first refusal would have left only the 1.
    BoundedBag& same = CollectionExtensions::TryAddRange(bag, std::vector<int>{1, -1, 2, -2, 3, 4, 5});
    EXPECT_EQ(&same, &bag);
    EXPECT_EQ(bag.items, (std::vector<int>{1, 2, 3}));
}

} // namespace
