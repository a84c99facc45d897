/*
 * Checks InRange, which limits a value to a lower and an upper bound. A table of doubles covers
 * ordinary values, infinities, NaN and crossed bounds, and a separate test covers integers, texts
 * and use at compile time. NaN is ordered below every number here, unlike with the built-in
 * operators, where each ordering comparison with NaN is false.
 */
#include "Lumivast.Common/Extensions/ComparableExtensions.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Lumivast::Common::Extensions::ComparableExtensions;

namespace {

// The name becomes part of the generated test name, so it must be unique in the table and consist
// of letters, digits and underscores.
struct RangeCase
{
    const char* name;
    double value;
    double lower;
    double upper;
    double expected;
};

class InRangeTest : public ::testing::TestWithParam<RangeCase>
{
};

// The order of the checks matters when the bounds are crossed. With lower 2 and upper 1, a value
// of 1.5 is below 2 and gives 2, while 3 passes the lower check, exceeds 1 and gives 1.
TEST_P(InRangeTest, ClampsLowerBoundFirst)
{
    const auto& c = GetParam();
    const double result = ComparableExtensions::InRange(c.value, c.lower, c.upper);
    // NaN is not equal to itself, so an expected NaN needs its own check.
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(result)) << result;
    else
        EXPECT_EQ(result, c.expected);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// With NaN as the upper bound, 0.5 passes the lower bound 0 but lies above NaN, so the result is
// NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, InRangeTest,
    ::testing::Values(RangeCase{"Above", 1.5, 0, 1, 1}, RangeCase{"Below", -0.2, 0, 1, 0},
                      RangeCase{"Inside", 0.3, 0, 1, 0.3}, RangeCase{"OnLower", 0, 0, 1, 0},
                      RangeCase{"OnUpper", 1, 0, 1, 1}, RangeCase{"NaNGivesLower", NaN, 0, 1, 0},
                      RangeCase{"MinusInfinity", -Inf, 0, 1, 0}, RangeCase{"PlusInfinity", Inf, 0, 1, 1},
                      // Crossed bounds: below the lower gives the lower, everything else the upper.
                      RangeCase{"CrossedBelowLower", 0.5, 2, 1, 2}, RangeCase{"CrossedBetween", 1.5, 2, 1, 2},
                      RangeCase{"CrossedOnLower", 2, 2, 1, 1},
                      RangeCase{"CrossedAbove", 3, 2, 1, 1},
                      // A NaN bound lies below every number.
                      RangeCase{"NaNLowerBound", 0.5, NaN, 1, 0.5}, RangeCase{"NaNUpperBound", 0.5, 0, NaN, NaN},
                      RangeCase{"NaNEverywhere", NaN, NaN, NaN, NaN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InRangeOtherTypesTest, IntegersAndTexts)
{
    EXPECT_EQ(ComparableExtensions::InRange(15, 0, 10), 10);
    EXPECT_EQ(ComparableExtensions::InRange(-5, 0, 10), 0);
    EXPECT_EQ(ComparableExtensions::InRange(QStringLiteral("m"), QStringLiteral("a"), QStringLiteral("f")),
              QStringLiteral("f"));
    // Evaluated by the compiler, so this stops building if InRange is no longer constexpr for
    // float.
    static_assert(ComparableExtensions::InRange(0.5F, 0.0F, 1.0F) == 0.5F);
}

} // namespace
