/*
 * Pins the behaviour of a decimal number type: which texts it reads, how it keeps trailing zeros,
 * how it rounds and which exception reports which failure. Results are mostly compared as text,
 * since equality between two decimals ignores trailing zeros and would hide a changed scale. A
 * short helper parses the operands, so the arithmetic, comparison and rounding tests depend on
 * parsing to work.
 */
#include "Lumivast.Common/Types/Decimal.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

using Lumivast::Common::Types::Decimal;
namespace System = Lumivast::Common::System;

namespace {

// Throws on a text that is no number or is out of range, which the failure test below makes use
// of.
Decimal D(const char* text)
{
    return Decimal::Parse(QString::fromLatin1(text));
}

struct ParseCase
{
    const char* name;
    const char* input;
    const char* expected; // nullptr: no number
};

class DecimalParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(DecimalParseTest, ReadsTheCultureIndependentNumberForm)
{
    const auto& c = GetParam();
    const auto value = Decimal::TryParse(QString::fromUtf8(c.input));
    if (c.expected == nullptr) {
        // The message is evaluated only when the check fails, that is when a value is present, so
        // the dereference never meets an empty optional.
        EXPECT_FALSE(value.has_value()) << value->ToString().toStdString();
    } else {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->ToString(), QString::fromLatin1(c.expected));
    }
}

// The largest value is 2 to the power of 96 minus 1; one more is rejected. Twenty-eight decimals
// are kept: the 29th digit of the rounded case is a 5 behind an even 8, so the 8 stays. Group
// commas count only before the point. A negative zero loses its sign but keeps its two decimals.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalParseTest,
    ::testing::Values(ParseCase{"Plain", "12.5", "12.5"},
                      ParseCase{"TrailingZerosKept", "1234.50", "1234.50"},
                      ParseCase{"Groups", "1,234.50", "1234.50"},
                      ParseCase{"WhiteAndLeadingSign", "  -3.25 ", "-3.25"},
                      ParseCase{"TrailingSign", "3.25-", "-3.25"},
                      ParseCase{"PointOnly", ".5", "0.5"},
                      ParseCase{"TrailingPoint", "5.", "5"},
                      ParseCase{"NegativeZero", "-0.00", "0.00"},
                      ParseCase{"TwoPoints", "1.234.5", nullptr},
                      ParseCase{"GroupAfterPoint", "1.234,5", nullptr},
                      ParseCase{"LeadingGroup", ",5", nullptr},
                      ParseCase{"Exponent", "1e3", nullptr},
                      ParseCase{"Parentheses", "(5)", nullptr},
                      ParseCase{"SpaceAfterSign", "- 5", nullptr},
                      ParseCase{"Empty", "", nullptr},
                      ParseCase{"OnlySign", "-", nullptr},
                      ParseCase{"LargestValue", "79228162514264337593543950335",
                                "79228162514264337593543950335"},
                      ParseCase{"BeyondLargest", "79228162514264337593543950336", nullptr},
                      ParseCase{"ExcessDigitsRounded", "0.12345678901234567890123456785",
                                "0.1234567890123456789012345678"},
                      ParseCase{"TinyBecomesZero", "0.000000000000000000000000000000001", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecimalTest, ParseFailuresAreFormatOrOverflow)
{
    EXPECT_THROW((void)D("1.2.3"), System::FormatException);
    EXPECT_THROW((void)D(""), System::FormatException);
    // Twenty-nine nines are well formed but exceed the largest value of about 7.9e28, hence
    // overflow and not a format error. TryParse reports both kinds of failure as an empty result.
    EXPECT_THROW((void)D("99999999999999999999999999999"), System::OverflowException);
}

TEST(DecimalTest, ArithmeticIsExactWithinTheRange)
{
    EXPECT_EQ((D("0.1") + D("0.2")).ToString(), QStringLiteral("0.3"));
    // The decimals of the factors add up, 2 + 0 = 2, so the product is 3.00 and not 3.
    EXPECT_EQ((D("1.50") * D("2")).ToString(), QStringLiteral("3.00"));
    EXPECT_EQ((D("10") / D("4")).ToString(), QStringLiteral("2.5"));
    EXPECT_EQ((D("1") / D("3")).ToString(), QStringLiteral("0.3333333333333333333333333333"));
    // The quotient is rounded at the 28th decimal, so the last 6 becomes 7; one third above ends
    // in 3 for the same reason.
    EXPECT_EQ((D("2") / D("3")).ToString(), QStringLiteral("0.6666666666666666666666666667"));
    EXPECT_EQ((D("-7") / D("2")).ToString(), QStringLiteral("-3.5"));
    EXPECT_EQ((D("5") - D("7.25")).ToString(), QStringLiteral("-2.25"));
    // A default-constructed decimal is zero.
    EXPECT_THROW((void)(D("1") / Decimal()), System::DivideByZeroException);
    EXPECT_THROW((void)(Decimal::MaxValue + Decimal(1)), System::OverflowException);
    EXPECT_THROW((void)(Decimal::MaxValue * Decimal(2)), System::OverflowException);
}

TEST(DecimalTest, EqualityIgnoresTheScale)
{
    EXPECT_EQ(D("1.5"), D("1.50"));
    EXPECT_LT(D("-2"), D("1.5"));
    EXPECT_GT(D("0.001"), Decimal());
    EXPECT_EQ(Decimal(-3), D("-3.0"));
}

TEST(DecimalTest, RoundsHalfToEven)
{
    struct Case
    {
        const char* value;
        int decimals;
        const char* expected;
    };
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, 1.005 gives 1.00 and 1.015 gives
    // 1.02. 1.0051 is past the half, so it rounds up to 1.01. A number with fewer decimals than
    // asked for isn't padded, so 7 stays 7.
    for (const Case& c : {Case{"2.5", 0, "2"}, Case{"3.5", 0, "4"}, Case{"-2.5", 0, "-2"},
                          Case{"1.005", 2, "1.00"}, Case{"1.015", 2, "1.02"},
                          Case{"1.0051", 2, "1.01"}, Case{"7", 2, "7"}}) {
        EXPECT_EQ(Decimal::Round(D(c.value), c.decimals).ToString(),
                  QString::fromLatin1(c.expected))
            << c.value << " to " << c.decimals;
    }
    // Twenty-nine decimals are more than the 28 the type can hold, so the argument is refused even
    // though 1 would need no rounding.
    EXPECT_THROW((void)Decimal::Round(D("1"), 29), System::ArgumentOutOfRangeException);
}

TEST(DecimalTest, ConvertsDoublesWithFifteenSignificantDigits)
{
    EXPECT_EQ(Decimal::FromDouble(12.5).ToString(), QStringLiteral("12.5"));
    EXPECT_EQ(Decimal::FromDouble(0.1).ToString(), QStringLiteral("0.1"));
    // Fifteen threes, against 28 for the decimal division of 1 by 3: digits beyond the fifteenth
    // are not taken over from a double.
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3.0).ToString(), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(Decimal::FromDouble(-1e20).ToString(), QStringLiteral("-100000000000000000000"));
    // NaN has no decimal counterpart and is reported as an overflow, like a double that is too
    // large.
    EXPECT_THROW((void)Decimal::FromDouble(std::nan("")), System::OverflowException);
    EXPECT_THROW((void)Decimal::FromDouble(1e30), System::OverflowException);
    EXPECT_DOUBLE_EQ(D("-1234.50").ToDouble(), -1234.5);
}

} // namespace
