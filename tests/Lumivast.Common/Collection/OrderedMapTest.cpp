/*
 * Checks the contract of a map that enumerates in the order keys were first inserted. Two tests
 * walk short fixed sequences of inserts, lookups and erasures, and a third runs a long
 * pseudo-random mix against a plain vector and compares the results. The last one is about
 * identity: which operations keep an element at its address, and which give a map elements of its
 * own.
 */
#include "Lumivast.Common/Collection/OrderedMap.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using Lumivast::Common::Collection::OrderedMap;
using Lumivast::Common::System::ArgumentException;
using Lumivast::Common::System::KeyNotFoundException;

// Readable failure output for texts.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Copies the pairs out in iteration order, so comparing the result with a vector checks order as
// well as content.
template <typename Map>
std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> Entries(const Map& map)
{
    std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> entries;
    for (const auto& [key, value] : map)
        entries.emplace_back(key, value);
    return entries;
}

// The end state follows from two rules: assigning to a present key changes only the value, while
// erasing a key gives up its place. So journal_mode stays first with 10, and foreign_keys moves
// from second to last.
TEST(OrderedMap, EnumeratesInFirstInsertionOrder)
{
    OrderedMap<QString, int> map;
    map.Add(QStringLiteral("journal_mode"), 1);
    map.Add(QStringLiteral("foreign_keys"), 2);
    map.Add(QStringLiteral("cache_size"), 3);
    map.InsertOrAssign(QStringLiteral("journal_mode"), 10); // keeps its place
    map[QStringLiteral("synchronous")] = 4;                   // appended
    EXPECT_TRUE(map.Erase(QStringLiteral("foreign_keys")));
    map.InsertOrAssign(QStringLiteral("foreign_keys"), 20);   // back at the end

    using Entry = std::pair<QString, int>;
    EXPECT_EQ(Entries(map), (std::vector<Entry>{{QStringLiteral("journal_mode"), 10},
                                                {QStringLiteral("cache_size"), 3},
                                                {QStringLiteral("synchronous"), 4},
                                                {QStringLiteral("foreign_keys"), 20}}));
    EXPECT_EQ(map.Keys(), (std::vector<QString>{QStringLiteral("journal_mode"), QStringLiteral("cache_size"),
                                                QStringLiteral("synchronous"), QStringLiteral("foreign_keys")}));
    EXPECT_EQ(map.Values(), (std::vector<int>{10, 3, 4, 20}));
}

TEST(OrderedMap, LookupsAndTheirFailures)
{
    OrderedMap<std::string, int> map{{"a", 1}, {"b", 2}};
    // A refused TryAdd must leave the stored value alone, so At still finds 1 and not 9. The same
    // holds below for b after the throwing Add.
    EXPECT_FALSE(map.TryAdd("a", 9));
    EXPECT_EQ(map.At("a"), 1);
    EXPECT_TRUE(map.TryAdd("c", 3));
    EXPECT_THROW(map.Add("b", 9), ArgumentException);
    EXPECT_EQ(map.At("b"), 2);

    EXPECT_TRUE(map.Contains("c"));
    EXPECT_FALSE(map.Contains("z"));
    EXPECT_THROW((void)map.At("z"), KeyNotFoundException);
    // Without a fallback argument a missing key yields a value-initialised int.
    EXPECT_EQ(map.Value("z"), 0);
    EXPECT_EQ(map.Value("z", -1), -1);
    EXPECT_EQ(map.Value("c", -1), 3);
    EXPECT_EQ(map.TryGet("z"), nullptr);
    ASSERT_NE(map.TryGet("b"), nullptr);
    *map.TryGet("b") = 22;
    EXPECT_EQ(map.Find("b")->second, 22);
    EXPECT_EQ(map.Find("z"), map.end());
    EXPECT_FALSE(map.Erase("z"));
    // Still a, b and c: none of the failed lookups above, Value included, may have inserted z.
    EXPECT_EQ(map.Size(), 3u);

    // Erasing through an iterator returns the position after the removed entry, here b.
    const auto next = map.Erase(map.Find("a"));
    EXPECT_EQ(next->first, "b");
    EXPECT_FALSE(map.Contains("a"));
    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Contains("b"));

    // A repeated key in the initializer list is refused as in Add, not merged. The extra
    // parentheses are needed because braces do not shield commas from the macro.
    EXPECT_THROW((OrderedMap<std::string, int>{{"x", 1}, {"x", 2}}), ArgumentException);
}

TEST(OrderedMap, MatchesASimpleModelThroughAMixOfOperations)
{
    // The model: a vector of pairs searched linearly, which is obviously right.
    std::vector<std::pair<int, int>> model;
    OrderedMap<int, int> map;
    const auto modelFind = [&](int key) {
        return std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == key; });
    };
    // A fixed seed makes each run perform the same operations, so a reported step can be
    // reproduced. Unsigned arithmetic may wrap here without undefined behaviour.
    unsigned state = 12345;
    for (int step = 0; step < 3000; ++step) {
        state = state * 1103515245u + 12345u;
        // The shift leaves a small non-negative number, so keys are 0 to 39 and collide often.
        // Step 0, for example, has state 3554416254, which gives key 36 and operation 2, an erase
        // on two empty containers.
        const int key = int(state >> 16) % 40;
        const int value = step;
        switch ((state >> 8) % 4) {
        case 0:
            if (modelFind(key) == model.end())
                model.emplace_back(key, value);
            map.TryAdd(key, value);
            break;
        case 1:
            if (auto it = modelFind(key); it != model.end())
                it->second = value;
            else
                model.emplace_back(key, value);
            map.InsertOrAssign(key, value);
            break;
        case 2:
            if (auto it = modelFind(key); it != model.end())
                model.erase(it);
            map.Erase(key);
            break;
        case 3:
            // Being an ASSERT, this ends the test at the first mismatch and prints its step.
            ASSERT_EQ(map.Contains(key), modelFind(key) != model.end()) << "step " << step;
            break;
        }
    }
    EXPECT_EQ(Entries(map), model);
}

TEST(OrderedMap, ReferencesSurviveOtherChangesAndCopiesAreIndependent)
{
    OrderedMap<QString, QString> map;
    // This reference is held across 200 insertions and 100 erasures of other keys; both its value
    // and its address are checked afterwards.
    QString& kept = map[QStringLiteral("kept")];
    kept = QStringLiteral("value");
    for (int i = 0; i < 200; ++i)
        map.InsertOrAssign(QString::number(i), QString::number(i));
    for (int i = 0; i < 200; i += 2)
        map.Erase(QString::number(i));
    EXPECT_EQ(kept, QStringLiteral("value"));
    EXPECT_EQ(&map.At(QStringLiteral("kept")), &kept);

    OrderedMap<QString, QString> copy = map;
    copy.At(QStringLiteral("kept")) = QStringLiteral("changed");
    copy.Erase(QStringLiteral("1"));
    EXPECT_EQ(map.At(QStringLiteral("kept")), QStringLiteral("value"));
    EXPECT_TRUE(map.Contains(QStringLiteral("1")));
    // The map holds kept and the 100 odd numbers, 101 entries; the copy has lost "1" and holds
    // 100.
    EXPECT_EQ(copy.Size() + 1, map.Size());
    EXPECT_FALSE(copy == map);

    copy = map;
    EXPECT_TRUE(copy == map);
    // Equal content but separate storage: assignment must not share elements with the source.
    EXPECT_NE(&copy.At(QStringLiteral("kept")), &kept);

    OrderedMap<QString, QString> moved = std::move(map);
    // Moving hands over the elements themselves, so the old reference now points into the new map.
    EXPECT_EQ(&moved.At(QStringLiteral("kept")), &kept);
    EXPECT_EQ(moved.Keys().front(), QStringLiteral("kept"));
}

} // namespace
