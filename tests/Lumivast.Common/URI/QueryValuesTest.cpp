/*
 * Checks how QueryValues turns pairs into query text and back, on its own and as part of a QUrl.
 * Pairs go in through Add and come out through ToString or AppendTo, while FromUriQuery and
 * FromUri are called on one object and return another that holds the parsed pairs. Escape and
 * Unescape are tested apart from the pairs, and the last test joins both directions in a round
 * trip.
 */
#include "Lumivast.Common/URI/QueryValues.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::URI {
namespace {

TEST(QueryValuesTest, WritesEscapedPairsInInsertionOrder)
{
    QueryValues values;
    values.Add(QStringLiteral("a"), QStringLiteral("1 2"));
    // A null and an empty value are written alike: "b=" and "c=" by default, bare "b" and "c" once
    // UseKeyOnlyForEmptyValue is set.
    values.Add(QStringLiteral("b"), QString());
    values.Add(QStringLiteral("c"), QStringLiteral(""));
    EXPECT_EQ(values.ToString(), QStringLiteral("a=1%202&b=&c="));
    values.UseKeyOnlyForEmptyValue = true;
    EXPECT_EQ(values.ToString(), QStringLiteral("a=1%202&b&c"));

    // The separators are read when ToString runs, so changing them also affects pairs added
    // earlier.
    values.SetKeyValueSeparator(QStringLiteral(":"));
    values.SetKeyValuePairSeparator(QStringLiteral(";"));
    values.UseKeyOnlyForEmptyValue = false;
    EXPECT_EQ(values.ToString(), QStringLiteral("a:1%202;b:;c:"));
    EXPECT_EQ(QueryValues().ToString(), QStringLiteral(""));
}

TEST(QueryValuesTest, EscapesByRfc3986AndUnescapesWithoutTurningPlusIntoSpace)
{
    struct Case
    {
        QString Text;
        QString Escaped;
    };
    // Each row is checked in both directions. Text outside ASCII is escaped byte by byte as UTF-8,
    // so "ö" gives two escapes and "€" three.
    const Case cases[] = {
        {QStringLiteral("AZaz09-._~"), QStringLiteral("AZaz09-._~")},
        {QStringLiteral("a b&c=d/e?f"), QStringLiteral("a%20b%26c%3Dd%2Fe%3Ff")},
        {QStringLiteral("1+1"), QStringLiteral("1%2B1")},
        {QStringLiteral("Größe €"), QStringLiteral("Gr%C3%B6%C3%9Fe%20%E2%82%AC")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QueryValues::Escape(c.Text), c.Escaped) << c.Text.toStdString();
        EXPECT_EQ(QueryValues::Unescape(c.Escaped), c.Text) << c.Escaped.toStdString();
    }
    // A literal plus stays a plus, and lower-case hex digits are accepted although Escape writes
    // upper-case ones.
    EXPECT_EQ(QueryValues::Unescape(QStringLiteral("a+b%2b")), QStringLiteral("a+b+"));
    EXPECT_EQ(QueryValues::Escape(QString()), QStringLiteral(""));
    EXPECT_EQ(QueryValues::Unescape(QString()), QStringLiteral(""));
}

TEST(QueryValuesTest, ReadsQueryStrings)
{
    const QueryValues parser;
    // The leading "?" is dropped and the empty piece in "&&" is skipped, which leaves four
    // entries. "c=x=y" is split at its first "=" only.
    const QueryValues read = parser.FromUriQuery(QStringLiteral("?a=1&&b&c=x=y&d=%20%26"));
    ASSERT_EQ(read.Size(), 4U);
    EXPECT_EQ(read.Keys(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(read.At(QStringLiteral("a")), QStringLiteral("1"));
    // A key without a separator reads back as a null value.
    EXPECT_TRUE(read.At(QStringLiteral("b")).isNull());
    EXPECT_EQ(read.At(QStringLiteral("c")), QStringLiteral("x=y"));
    EXPECT_EQ(read.At(QStringLiteral("d")), QStringLiteral(" &"));

    // For a repeated key the last value wins.
    EXPECT_EQ(parser.FromUriQuery(QStringLiteral("a=1&a=2")).At(QStringLiteral("a")), QStringLiteral("2"));
    EXPECT_TRUE(parser.FromUriQuery(QString()).IsEmpty());

    QueryValues custom;
    custom.SetKeyValuePairSeparator(QStringLiteral(";"));
    custom.SetPathQuerySeparator(QStringLiteral("#"));
    const QueryValues fromCustom = custom.FromUriQuery(QStringLiteral("#k=v;w"));
    EXPECT_EQ(fromCustom.At(QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_TRUE(fromCustom.At(QStringLiteral("w")).isNull());
    // The separators of the parsing object are not handed on to the result, which has the default
    // "&".
    EXPECT_EQ(fromCustom.KeyValuePairSeparator(), QStringLiteral("&"));

    const QueryValues fromUri = parser.FromUri(QUrl(QStringLiteral("https://h/p?x=%C3%A4&y")));
    EXPECT_EQ(fromUri.At(QStringLiteral("x")), QStringLiteral("ä"));
    EXPECT_TRUE(parser.FromUri(QUrl(QStringLiteral("https://h/p"))).IsEmpty());
}

TEST(QueryValuesTest, AppendsToTheQueryOfAnAddress)
{
    QueryValues values;
    values.Add(QStringLiteral("q"), QStringLiteral("a b"));
    values.Add(QStringLiteral("page"), QStringLiteral("2"));

    QUrl bare(QStringLiteral("https://h/rows"));
    values.AppendTo(bare);
    EXPECT_EQ(bare.toString(QUrl::FullyEncoded), QStringLiteral("https://h/rows?q=a%20b&page=2"));

    // The existing "%26" must stay escaped. Decoded to "&", it would split the pair in two.
    QUrl withQuery(QStringLiteral("https://h/rows?since=5&x=%26"));
    values.AppendTo(withQuery);
    EXPECT_EQ(withQuery.toString(QUrl::FullyEncoded), QStringLiteral("https://h/rows?since=5&x=%26&q=a%20b&page=2"));

    // Round trip through the address.
    EXPECT_EQ(QueryValues().FromUri(bare).ToString(), values.ToString());

    const QueryValues copy(values);
    EXPECT_EQ(copy.ToString(), values.ToString());
}

} // namespace
} // namespace Lumivast::Common::URI
