/*
 * Checks that Merge folds its arguments from left to right into a new dictionary, where a key
 * keeps the value of the first argument that holds it. Arguments may be dictionaries, raw pointers
 * or shared pointers, and of different container types; the first one sets the type of the result.
 */
#include "Lumivast.Common/Linq/DictionaryExtensionMethods.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <unordered_map>

using Lumivast::Common::Linq::DictionaryExtensionMethods;

namespace {

using Map = std::map<QString, int>;

TEST(DictionaryExtensionMethodsTest, FirstHolderOfAKeyWinsAndInputsStayUnchanged)
{
    const Map main{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}};
    const Map other{{QStringLiteral("b"), 20}, {QStringLiteral("c"), 30}};
    const Map last{{QStringLiteral("c"), 300}, {QStringLiteral("d"), 400}};

    const Map merged = DictionaryExtensionMethods::Merge(main, other, last);
    // "b" keeps 2 from main over 20, and "c" keeps 30 over 300. The swapped call below gives 20
    // for "b", so argument order alone decides.
    EXPECT_EQ(merged, (Map{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("c"), 30},
                           {QStringLiteral("d"), 400}}));
    EXPECT_EQ(DictionaryExtensionMethods::Merge(other, main).at(QStringLiteral("b")), 20);
    EXPECT_EQ(main.size(), 2u);
    EXPECT_EQ(other.at(QStringLiteral("b")), 20);

    // A single dictionary gives a new, equal one.
    const Map copy = DictionaryExtensionMethods::Merge(main);
    EXPECT_EQ(copy, main);
}

TEST(DictionaryExtensionMethodsTest, AbsentDictionariesAreSkipped)
{
    const Map one{{QStringLiteral("a"), 1}};
    // Null pointers of both kinds are passed over wherever they stand, even in first place, and
    // are no error.
    const Map* absent = nullptr;
    const std::shared_ptr<Map> absentHeld;
    const auto held = std::make_shared<Map>(Map{{QStringLiteral("a"), 9}, {QStringLiteral("z"), 26}});

    EXPECT_EQ(DictionaryExtensionMethods::Merge(absent, one, absentHeld, held),
              (Map{{QStringLiteral("a"), 1}, {QStringLiteral("z"), 26}}));
    EXPECT_TRUE(DictionaryExtensionMethods::Merge(absentHeld, absent).empty());
    // With no argument there is nothing to deduce the type from, so it has to be named.
    EXPECT_TRUE(DictionaryExtensionMethods::Merge<Map>().empty());
}

TEST(DictionaryExtensionMethodsTest, QtAndUnorderedDictionaries)
{
    const QMap<QString, int> main{{QStringLiteral("a"), 1}};
    const QHash<QString, int> other{{QStringLiteral("a"), 2}, {QStringLiteral("b"), 3}};
    const QMap<QString, int> merged = DictionaryExtensionMethods::Merge(main, other);
    EXPECT_EQ(merged, (QMap<QString, int>{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 3}}));

    // The result is an unordered_map because left is one, although right is ordered.
    const std::unordered_map<int, QString> left{{1, QStringLiteral("one")}};
    const std::map<int, QString> right{{1, QStringLiteral("uno")}, {2, QStringLiteral("due")}};
    const auto mixed = DictionaryExtensionMethods::Merge(left, right);
    EXPECT_EQ(mixed, (std::unordered_map<int, QString>{{1, QStringLiteral("one")}, {2, QStringLiteral("due")}}));
}

} // namespace
