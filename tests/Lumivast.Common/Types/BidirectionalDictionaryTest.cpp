/*
 * Checks a dictionary that can be searched from either side. AddValue fills a forward map and a
 * reverse map, and each lookup reads just one of them, so the tests look at both after additions
 * that succeed or fail. The string variant changes the lookups only: it lower-cases the argument
 * and leaves the stored keys as they were given.
 */
#include "Lumivast.Common/Types/BidirectionalDictionary.h"
#include "Lumivast.Common/Types/StringBidirectionalDictionary.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

using Lumivast::Common::Types::BidirectionalDictionary;
using Lumivast::Common::Types::StringBidirectionalDictionary;
namespace System = Lumivast::Common::System;

namespace {

QString S(const char* text)
{
    return QString::fromLatin1(text);
}

TEST(BidirectionalDictionaryTest, ReverseMapKeepsTheEarliestFirst)
{
    BidirectionalDictionary<QString, int> codes;
    codes.AddValue(S("a"), 7);
    codes.AddValue(S("b"), 7);
    codes.AddValue(S("c"), 8);
    EXPECT_EQ(codes.GetSecondValue(S("b")), 7);
    EXPECT_EQ(codes.GetFirstValue(7), S("a"));
    EXPECT_EQ(codes.GetFirstValue(8), S("c"));
    // Three pairs give three forward entries but two reverse ones, since "a" and "b" share 7 and
    // the reverse entry stays with "a".
    EXPECT_EQ(codes.FirstToSecondDictionary().size(), 3);
    EXPECT_EQ(codes.SecondToFirstDictionary().size(), 2);
}

TEST(BidirectionalDictionaryTest, MissesAnswerTheDefault)
{
    BidirectionalDictionary<QString, int> codes;
    codes.AddValue(S("a"), 7);
    // A miss gives 0 for int and a null QString, so a stored 0 looks the same as a miss; the
    // Exists methods tell them apart.
    EXPECT_EQ(codes.GetSecondValue(S("z")), 0);
    EXPECT_TRUE(codes.GetFirstValue(99).isNull());
    EXPECT_FALSE(codes.ExistsInFirst(S("z")));
    EXPECT_TRUE(codes.ExistsInSecond(7));
}

TEST(BidirectionalDictionaryTest, DuplicateFirstFailsAndChangesNothing)
{
    BidirectionalDictionary<int, QString> codes;
    codes.AddValue(1, S("x"));
    try {
        codes.AddValue(1, S("y"));
        FAIL() << "a duplicate first was accepted";
    } catch (const System::ArgumentException& e) {
        EXPECT_EQ(e.Message(), S("An item with the same key has already been added. Key: 1"));
    }
    // Both maps are checked after the refusal: the old value is still there, and "y" did not get
    // into the reverse map.
    EXPECT_EQ(codes.GetSecondValue(1), S("x"));
    EXPECT_FALSE(codes.ExistsInSecond(S("y")));
    EXPECT_EQ(codes.SecondToFirstDictionary().size(), 1);
}

TEST(BidirectionalDictionaryTest, NullTextKeysAreRefused)
{
    BidirectionalDictionary<QString, QString> codes;
    EXPECT_THROW(codes.AddValue(QString(), S("x")), System::ArgumentNullException);
    // A null second fails before anything is stored.
    EXPECT_THROW(codes.AddValue(S("a"), QString()), System::ArgumentNullException);
    EXPECT_FALSE(codes.ExistsInFirst(S("a")));
    // A null key is an error even in a lookup, unlike a key that is merely absent.
    EXPECT_THROW((void)codes.GetSecondValue(QString()), System::ArgumentNullException);
    // Empty is a key of its own, not null.
    codes.AddValue(S(""), S("empty"));
    EXPECT_EQ(codes.GetSecondValue(S("")), S("empty"));
}

TEST(BidirectionalDictionaryTest, ConstructorAddsEveryPairAndReplacedMapsAreKept)
{
    // The seconds differ from each other on purpose. QHash has no fixed iteration order, so with
    // equal seconds it would be open which first is added earliest.
    const BidirectionalDictionary<int, int> squares(QHash<int, int>{{2, 4}, {3, 9}});
    EXPECT_EQ(squares.GetSecondValue(3), 9);
    EXPECT_EQ(squares.GetFirstValue(4), 2);

    BidirectionalDictionary<int, int> replaced;
    replaced.SetFirstToSecondDictionary({{1, 10}});
    EXPECT_EQ(replaced.GetSecondValue(1), 10);
    EXPECT_EQ(replaced.GetFirstValue(10), 0); // the reverse map was not replaced
}

TEST(StringBidirectionalDictionaryTest, LookupsLowerCaseTheArgumentOnly)
{
    StringBidirectionalDictionary lower;
    // Both stored texts are lower case, so "ABC" becomes "abc" and "DeF" becomes "def", and the
    // lookups succeed in both directions.
    lower.AddValue(S("abc"), S("def"));
    EXPECT_EQ(lower.GetSecondValue(S("ABC")), S("def"));
    EXPECT_EQ(lower.GetFirstValue(S("DeF")), S("abc"));
    EXPECT_TRUE(lower.ExistsInFirst(S("aBc")));

    // The key is stored as "ABC" while every lookup here searches for "abc", so the entry can be
    // reached only through the map itself.
    StringBidirectionalDictionary upper(QHash<QString, QString>{{S("ABC"), S("def")}});
    EXPECT_TRUE(upper.GetSecondValue(S("ABC")).isNull());
    EXPECT_TRUE(upper.GetSecondValue(S("abc")).isNull());
    EXPECT_FALSE(upper.ExistsInFirst(S("ABC")));
    EXPECT_EQ(upper.FirstToSecondDictionary().value(S("ABC")), S("def")); // stored unchanged

    // Null ends in a NullReferenceException here, where the base type throws
    // ArgumentNullException; a handler for one may not cover the other.
    EXPECT_THROW((void)lower.GetSecondValue(QString()), System::NullReferenceException);
    EXPECT_THROW((void)lower.ExistsInSecond(QString()), System::NullReferenceException);

    // Through the base, the overrides still take part.
    const BidirectionalDictionary<QString, QString>& base = lower;
    // Without virtual dispatch the base would search for "ABC" as given and miss the stored "abc".
    EXPECT_EQ(base.GetSecondValue(S("ABC")), S("def"));
}

} // namespace
