/*
 * Checks lenient text conversions to int, bool, double, date and web address, which report
 * unusable text through a caller's fallback or an empty optional instead of an exception. The int
 * conversions run as a table of named cases, the others as direct checks. The date test changes
 * the process-wide default locale for a moment and has to put it back.
 */
#include "Lumivast.Common/Types/Convert/CarefullyConvertTo.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

using Lumivast::Common::Types::Convert::CarefullyConvertTo;
namespace System = Lumivast::Common::System;

namespace {

// A null pointer becomes a null QString while "" becomes an empty one that isn't null, so the
// table can cover both inputs.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

struct IntCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* input;
    int expected;
};

class CarefullyConvertToIntTest : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(CarefullyConvertToIntTest, ReadsEveryNumberPartOrFallsBack)
{
    // The fallback -99 is the expected value of no successful case, so a rejected text can't be
    // mistaken for a converted one.
    EXPECT_EQ(CarefullyConvertTo::Int(U(GetParam().input), -99), GetParam().expected);
}

// The value decides, not the notation: 1.5e1 is 15 and passes, while 12.5 keeps a fraction and
// falls back. The smallest int is written as -2147483647 - 1 because 2147483648 alone doesn't fit
// an int. Texts outside the int range fall back and don't wrap or clamp.
INSTANTIATE_TEST_SUITE_P(
    Texts, CarefullyConvertToIntTest,
    ::testing::Values(IntCase{"Plain", "42", 42}, IntCase{"Exponent", "1e3", 1000},
                      IntCase{"FractionOfZeros", "12.00", 12}, IntCase{"Fraction", "12.5", -99},
                      IntCase{"ExponentMakesWhole", "1.5e1", 15},
                      IntCase{"Parentheses", "(15)", -15}, IntCase{"TrailingSign", "15-", -15},
                      IntCase{"Groups", "1,234,567", 1234567},
                      IntCase{"CurrencySign", "\xC2\xA4 12", 12},
                      IntCase{"DollarIsNoCurrencyHere", "$12", -99},
                      IntCase{"White", " \t7 \n", 7}, IntCase{"SpaceAfterSign", "- 7", -99},
                      IntCase{"MinValue", "-2147483648", -2147483647 - 1},
                      IntCase{"BeyondMaxValue", "2147483648", -99},
                      IntCase{"HugeExponent", "1e99999999999", -99},
                      IntCase{"TwoSigns", "+-3", -99}, IntCase{"OpenParenthesis", "(3", -99},
                      IntCase{"Empty", "", -99}, IntCase{"Null", nullptr, -99},
                      IntCase{"ArabicDigits", "\xD9\xA3", -99}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarefullyConvertToTest, BooleanAndDouble)
{
    EXPECT_TRUE(CarefullyConvertTo::Boolean(U("  tRuE "), false));
    EXPECT_FALSE(CarefullyConvertTo::Boolean(U("False"), true));
    EXPECT_TRUE(CarefullyConvertTo::Boolean(U("1"), true));
    EXPECT_FALSE(CarefullyConvertTo::Boolean(QString(), false));

    // The group comma is dropped and the exponent applied: -1234.5 times 0.1 is -123.45.
    EXPECT_DOUBLE_EQ(CarefullyConvertTo::Double(U("-1,234.5e-1"), 0), -123.45);
    EXPECT_DOUBLE_EQ(CarefullyConvertTo::Double(U("(0.5)"), 0), -0.5);
    EXPECT_DOUBLE_EQ(CarefullyConvertTo::Double(U("3,5 kg"), 9), 9);
    // Out of range is no failure for doubles, unlike for ints: too small gives 0 and too large
    // gives infinity, and the fallback 9 is not used.
    EXPECT_DOUBLE_EQ(CarefullyConvertTo::Double(U("1e-400"), 9), 0);
    EXPECT_TRUE(std::isinf(CarefullyConvertTo::Double(U("1e400"), 9)));
    EXPECT_TRUE(std::isnan(CarefullyConvertTo::Double(U("nan"), 9)));
    EXPECT_EQ(CarefullyConvertTo::Double(U("-Infinity"), 9), -INFINITY);
}

TEST(CarefullyConvertToTest, DateTimeReadsIsoAndTheLocaleForms)
{
    EXPECT_EQ(CarefullyConvertTo::DateTime(U("2021-01-04T10:30:00")),
              System::DateTime(2021, 1, 4, 10, 30));
    EXPECT_EQ(CarefullyConvertTo::DateTime(U("2021-01-04")), System::DateTime(2021, 1, 4));
    EXPECT_FALSE(CarefullyConvertTo::DateTime(U("yesterday")).has_value());
    EXPECT_FALSE(CarefullyConvertTo::DateTime(QString()).has_value());

    // A default-constructed QLocale takes over the current default, so this keeps the setting to
    // be restored below.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto german = CarefullyConvertTo::DateTime(U("24.12.2021"));
    const auto germanWithTime = CarefullyConvertTo::DateTime(U("24.12.2021 18:05"));
    // Restored before the results are compared; both conversions have already run under the German
    // locale and their results are stored.
    QLocale::setDefault(previous);
    EXPECT_EQ(german, System::DateTime(2021, 12, 24));
    EXPECT_EQ(germanWithTime, System::DateTime(2021, 12, 24, 18, 5));
}

TEST(CarefullyConvertToTest, HttpAddresses)
{
    EXPECT_TRUE(CarefullyConvertTo::IsHttpScheme(U("HTTPS")));
    EXPECT_FALSE(CarefullyConvertTo::IsHttpScheme(U("ftp")));
    // The scheme test ignores case but doesn't trim, whereas HttpUri below accepts blanks around
    // the whole address.
    EXPECT_FALSE(CarefullyConvertTo::IsHttpScheme(U("https ")));

    const auto upper = CarefullyConvertTo::HttpUri(U("HTTP://Example.com/path?q=1"));
    ASSERT_TRUE(upper.has_value());
    EXPECT_EQ(upper->host(), U("example.com"));
    EXPECT_EQ(upper->path(), U("/path"));
    const auto spaced = CarefullyConvertTo::HttpUri(U(" https://example.com/a b "));
    ASSERT_TRUE(spaced.has_value()) << "a space in the path is escaped, not a failure";
    EXPECT_EQ(spaced->toString(QUrl::FullyEncoded), U("https://example.com/a%20b"));
    // Each one misses a rule: a scheme other than http or https, no scheme, no host, a space in
    // the host (allowed only in the path, as above) or a port beyond 65535.
    for (const char* rejected : {"ftp://example.com/file", "/relative/path", "example.com",
                                 "http://", "mailto:someone@example.com", "not an address", "",
                                 "https://exa mple.com", "http://host:99999/"}) {
        EXPECT_FALSE(CarefullyConvertTo::HttpUri(U(rejected)).has_value()) << rejected;
    }
    EXPECT_FALSE(CarefullyConvertTo::HttpUri(QString()).has_value());
}

} // namespace
