/*
 * Checks the sequence helpers ToSet, UnionAll, Each, Shuffle and AsList over vectors, lists, Qt
 * containers, views and pointers to them. UnionAll and AsList hand back the caller's own object
 * where they can, so several checks compare addresses and not just contents. Each runs at once,
 * while Shuffle gives a lazy sequence that draws its sort keys anew whenever it is enumerated.
 * Null sources are reported by parameter name through ExpectNullArgument.
 */
#include "Lumivast.Common/Linq/EnumerableExtensionMethods.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QList>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <numeric>
#include <random>
#include <ranges>
#include <unordered_set>
#include <vector>

using Lumivast::Common::Linq::EnumerableExtensionMethods;
using Lumivast::Common::System::ArgumentException;
using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::NullReferenceException;

namespace {

using Strings = std::vector<QString>;

Strings Abc()
{
    return {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
}

// Enumerates the range once and copies its items. It takes a reference, so a named sequence passed
// twice is the same object both times and keeps its state between the runs.
template <typename R>
Strings Collect(R&& range)
{
    Strings items;
    for (const auto& item : range)
        items.push_back(item);
    return items;
}

// Checks that `call` fails with ArgumentNullException naming `param`.
void ExpectNullArgument(const std::function<void()>& call, const char* param)
{
    try {
        call();
        ADD_FAILURE() << "no failure, expected one naming " << param;
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QString::fromUtf8(param));
    }
}

TEST(EnumerableExtensionMethodsTest, ToSetKeepsDistinctItems)
{
    // Without a template argument the result is a std::unordered_set; naming QSet, as below,
    // selects the Qt container.
    const std::unordered_set<int> set = EnumerableExtensionMethods::ToSet(std::vector<int>{3, 1, 3, 2, 1});
    EXPECT_EQ(set, (std::unordered_set<int>{1, 2, 3}));
    const QSet<QString> qset = EnumerableExtensionMethods::ToSet<QSet>(QList<QString>{QStringLiteral("x"), QStringLiteral("x")});
    EXPECT_EQ(qset, QSet<QString>{QStringLiteral("x")});
    EXPECT_TRUE(EnumerableExtensionMethods::ToSet(std::list<int>{}).empty());
    ExpectNullArgument([] { (void)EnumerableExtensionMethods::ToSet(std::shared_ptr<std::vector<int>>()); }, "source");
}

TEST(EnumerableExtensionMethodsTest, UnionAll)
{
    // The element type has to be named here, since there is no argument to take it from.
    EXPECT_TRUE(EnumerableExtensionMethods::UnionAll<int>().empty());

    // One sequence: that very object.
    const std::vector<int> only{1, 2};
    // The result refers to the argument, so it is valid just as long as that object lives.
    const std::vector<int>& same = EnumerableExtensionMethods::UnionAll(only);
    EXPECT_EQ(&same, &only);
    const auto held = std::make_shared<std::vector<int>>(only);
    EXPECT_EQ(EnumerableExtensionMethods::UnionAll(held), held);

    // Several: a new list, in argument order, duplicates kept.
    const std::vector<int> all =
        EnumerableExtensionMethods::UnionAll(only, std::list<int>{2, 3}, QList<int>{}, held, std::views::iota(7, 9));
    // In argument order: 1, 2 from only, then 2, 3, nothing from the empty list, 1, 2 again from
    // held, and 7, 8, as iota stops before 9.
    EXPECT_EQ(all, (std::vector<int>{1, 2, 2, 3, 1, 2, 7, 8}));
    EXPECT_EQ(only, (std::vector<int>{1, 2}));
    ExpectNullArgument([&] { (void)EnumerableExtensionMethods::UnionAll(only, std::shared_ptr<std::vector<int>>()); },
                       "enumerables");
}

TEST(EnumerableExtensionMethodsTest, EachRunsEagerlyInOrder)
{
    Strings seen;
    std::vector<int> indexes;
    int fetched = 0;
    // Counts each read of an item, which shows when and how often the source is run through.
    auto counted = Abc() | std::views::transform([&fetched](const QString& s) {
                       ++fetched;
                       return s;
                   });
    const Strings result = EnumerableExtensionMethods::Each(counted, [&](const QString& item) { seen.push_back(item); });
    // Exactly 3 also means that no item was fetched twice, although each goes both to the action
    // and into the result.
    EXPECT_EQ(fetched, 3); // all done before Each returns
    EXPECT_EQ(seen, Abc());
    EXPECT_EQ(result, Abc());

    seen.clear();
    // An action with two parameters gets the index first, counted from 0.
    const Strings indexed = EnumerableExtensionMethods::Each(Abc(), [&](int index, const QString& item) {
        indexes.push_back(index);
        seen.push_back(item);
    });
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(seen, Abc());
    EXPECT_EQ(indexed, Abc());

    // An absent action fails only when an item reaches it.
    const std::function<void(const QString&)> none;
    EXPECT_TRUE(EnumerableExtensionMethods::Each(Strings{}, none).empty());
    // Calling an empty std::function directly would throw std::bad_function_call, so Each has to
    // detect it and throw NullReferenceException instead.
    EXPECT_THROW((void)EnumerableExtensionMethods::Each(Abc(), none), NullReferenceException);
    // The cast gives the null pointer a type, from which the template learns what kind of sequence
    // is missing.
    ExpectNullArgument([] { (void)EnumerableExtensionMethods::Each(static_cast<const Strings*>(nullptr), [](const QString&) {}); },
                       "source");
}

TEST(EnumerableExtensionMethodsTest, ShuffleByGivenValues)
{
    // The values are sort keys, not positions: a gets 3, b gets 1 and c gets 2, so ascending order
    // is b, c, a.
    EXPECT_EQ(Collect(EnumerableExtensionMethods::Shuffle(Abc(), std::vector<std::int32_t>{3, 1, 2})),
              (Strings{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));

    // Equal keys keep source order; keys repeat modulo their count.
    EXPECT_EQ(Collect(EnumerableExtensionMethods::Shuffle(Abc(), std::vector<std::int32_t>{5, 5, 5})), Abc());
    // The five items get the keys 2, 1, 2, 1, 2. Items 1 and 3 with key 1 come first, then 0, 2
    // and 4, each group in source order.
    const std::vector<int> numbers{0, 1, 2, 3, 4};
    EXPECT_EQ(EnumerableExtensionMethods::AsList(EnumerableExtensionMethods::Shuffle(numbers, std::vector<std::int32_t>{2, 1})),
              (std::vector<int>{1, 3, 0, 2, 4}));

    // The counter of drawn keys goes on across enumerations: the first run over three items
    // draws 4, 3, 2, the second starts at the fourth value.
    auto sequence = EnumerableExtensionMethods::Shuffle(Abc(), std::vector<std::int32_t>{4, 3, 2, 1});
    // The keys 4, 3, 2 for a, b, c reverse the order. Both runs must use this same object, because
    // the counter lives in the sequence; in the second run a gets 1, b gets 4 and c gets 3.
    EXPECT_EQ(Collect(sequence), (Strings{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    // Second run draws keys 1, 4, 3 (positions 3, 0, 1).
    EXPECT_EQ(Collect(sequence), (Strings{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")}));

    // Lazy: the source is read when enumerated, not when Shuffle is called.
    Strings source{QStringLiteral("x")};
    // A named source is referred to, not copied, so it must outlive the sequence.
    auto late = EnumerableExtensionMethods::Shuffle(source, std::vector<std::int32_t>{1});
    source.push_back(QStringLiteral("y"));
    EXPECT_EQ(Collect(late).size(), 2u);

    // Null arguments fail in the call itself; the lambda never enumerates the lazy result.
    ExpectNullArgument([] { (void)EnumerableExtensionMethods::Shuffle(static_cast<Strings*>(nullptr), std::vector<std::int32_t>{1}); },
                       "enumerable");
    ExpectNullArgument([] { (void)EnumerableExtensionMethods::Shuffle(Abc(), static_cast<const std::vector<std::int32_t>*>(nullptr)); },
                       "randomValues");
    // No values: nothing to key an item by, reported when the first key is needed.
    auto unkeyed = EnumerableExtensionMethods::Shuffle(Abc(), std::vector<std::int32_t>{});
    EXPECT_THROW((void)Collect(unkeyed), ArgumentException);
    // With no items no key is drawn, so missing values are no error here.
    EXPECT_TRUE(Collect(EnumerableExtensionMethods::Shuffle(Strings{}, std::vector<std::int32_t>{})).empty());
}

TEST(EnumerableExtensionMethodsTest, ShuffleByRandomSource)
{
    std::vector<int> numbers(50);
    std::iota(numbers.begin(), numbers.end(), 0);
    // Takes its argument by value, so the order under test stays intact for the other comparisons.
    const auto sorted = [](std::vector<int> v) {
        std::ranges::sort(v);
        return v;
    };

    // The same seed gives the same order; each enumeration draws new keys.
    auto first = EnumerableExtensionMethods::Shuffle(numbers, std::make_shared<std::mt19937>(42));
    // An engine of its own with the same seed: a shared one would already have moved on during the
    // first enumeration.
    auto second = EnumerableExtensionMethods::Shuffle(numbers, std::make_shared<std::mt19937>(42));
    const std::vector<int> once = EnumerableExtensionMethods::AsList(first);
    EXPECT_EQ(once, EnumerableExtensionMethods::AsList(second));
    EXPECT_NE(once, numbers);
    EXPECT_EQ(sorted(once), numbers);
    // The engine inside first has advanced, so a second run gives another order.
    EXPECT_NE(EnumerableExtensionMethods::AsList(first), once);

    // Without a source a new one is made.
    EXPECT_EQ(sorted(EnumerableExtensionMethods::AsList(EnumerableExtensionMethods::Shuffle(numbers))), numbers);
    // A null random source counts as absent, while null randomValues are an error.
    EXPECT_EQ(sorted(EnumerableExtensionMethods::AsList(EnumerableExtensionMethods::Shuffle(numbers, nullptr))), numbers);

    // A source held by shared pointer stays alive with the result.
    auto held = std::make_shared<std::vector<int>>(numbers);
    auto fromHeld = EnumerableExtensionMethods::Shuffle(held, std::make_shared<std::mt19937>(1));
    // Drops the test's own share, so from here on the vector lives through the sequence alone.
    held.reset();
    EXPECT_EQ(sorted(EnumerableExtensionMethods::AsList(fromHeld)), numbers);
    ExpectNullArgument([] { (void)EnumerableExtensionMethods::Shuffle(std::shared_ptr<Strings>()); }, "enumerable");
}

TEST(EnumerableExtensionMethodsTest, AsListReturnsAListItself)
{
    std::vector<int> list{1, 2};
    std::vector<int>& same = EnumerableExtensionMethods::AsList(list);
    EXPECT_EQ(&same, &list);
    list.push_back(3);
    EXPECT_EQ(same.size(), 3u); // changes show through

    QList<int> qlist{1};
    EXPECT_EQ(&EnumerableExtensionMethods::AsList(qlist), &qlist);
    const auto held = std::make_shared<std::vector<int>>(list);
    // For a shared pointer the result is a reference to the list it holds, so some owner must stay
    // alive while it is used.
    EXPECT_EQ(&EnumerableExtensionMethods::AsList(held), held.get());

    // std::list and views do not count as lists here, so their items are copied into a new vector
    // that is independent of the source.
    const std::vector<int> fromList = EnumerableExtensionMethods::AsList(std::list<int>{4, 5});
    EXPECT_EQ(fromList, (std::vector<int>{4, 5}));
    EXPECT_EQ(EnumerableExtensionMethods::AsList(std::views::iota(0, 3)), (std::vector<int>{0, 1, 2}));
    ExpectNullArgument([] { (void)EnumerableExtensionMethods::AsList(std::shared_ptr<std::vector<int>>()); }, "source");
}

} // namespace
