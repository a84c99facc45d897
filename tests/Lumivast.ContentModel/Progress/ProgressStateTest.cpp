/*
 * Checks how a ProgressState folds its own steps and its tree of children into one fraction. Each
 * child adds its fraction of one step, recursively, and absent children add nothing. The result is
 * clamped to the range 0 to 1, and a result that is not a number becomes 0. Most of this is a
 * table of named cases run by one parameterised test.
 */
#include "Lumivast.ContentModel/Progress/ProgressState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

using Lumivast::ContentModel::Progress::ProgressState;

namespace {

using Child = ProgressState::Child;

Child Fraction(std::int32_t current, std::int32_t total)
{
    return std::make_shared<const ProgressState>(current, total);
}

std::shared_ptr<const ProgressState::ChildList> Children(std::vector<Child> children)
{
    return std::make_shared<const ProgressState::ChildList>(std::move(children));
}

struct FractionCase
{
    const char* name;
    ProgressState state;
    double expected;
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const FractionCase& fractionCase)
{
    return out << fractionCase.name;
}

class ProgressStateFraction : public testing::TestWithParam<FractionCase>
{ };

TEST_P(ProgressStateFraction, FoldsTheTreeIntoOneClampedFraction)
{
    EXPECT_DOUBLE_EQ(GetParam().state.Progress(), GetParam().expected);
}

// At this size, even one more step added in 32-bit arithmetic would overflow.
const std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

// Two children at 0.5 and 1 on step 1 of 4 give (1 + 1.5) / 4 = 0.625. The zero totals show that
// steps and children are divided separately: 1 / 0 alone is infinite and clamps to 1, but with a
// child sum of 0 the term 0 / 0 makes the whole not a number, hence 0. Adding before dividing
// would give 1 there. The lambda at the end makes the case names part of the test names, so they
// must be unique and valid as such.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressStateFraction,
    testing::Values(FractionCase{"NothingDone", ProgressState(0, 4), 0.0},
        FractionCase{"AllDone", ProgressState(4, 4), 1.0},
        FractionCase{"ChildrenAddTheirShareOfOneStep",
            ProgressState(1, 4, Children({Fraction(1, 2), Fraction(1, 1)})), 0.625},
        FractionCase{"OneChildInTheThirdOfFourSteps", ProgressState(2, 4, Fraction(1, 2)), 0.625},
        FractionCase{"GrandchildrenFoldRecursively",
            ProgressState(0, 2, std::make_shared<const ProgressState>(1, 2, Fraction(1, 2))),
            0.375},
        FractionCase{"AbsentChildrenCountAsNothing",
            ProgressState(1, 4, Children({nullptr, Fraction(1, 2), nullptr})), 0.375},
        FractionCase{"OneAbsentChild", ProgressState(1, 4, Child()), 0.25},
        FractionCase{"AbsentChildList",
            ProgressState(1, 4, std::shared_ptr<const ProgressState::ChildList>()), 0.25},
        FractionCase{"MoreStepsThanTotalClampAtOne", ProgressState(3, 2), 1.0},
        FractionCase{"ChildrenAboveOneStepClampAtOne",
            ProgressState(1, 2, Children({Fraction(1, 1), Fraction(1, 1), Fraction(1, 1)})), 1.0},
        FractionCase{"NegativeStepClampsAtZero", ProgressState(-1, 4), 0.0},
        FractionCase{"ZeroOfZeroIsNotANumberAndGivesZero", ProgressState(0, 0), 0.0},
        FractionCase{"OneOfZeroIsInfiniteAndGivesOne", ProgressState(1, 0), 1.0},
        FractionCase{"OneOfZeroWithChildrenSummingToZeroGivesZero",
            ProgressState(1, 0, Children({Fraction(0, 3)})), 0.0},
        FractionCase{"AChildOfNoStepsAddsNothing", ProgressState(1, 4, Fraction(0, 0)), 0.25},
        FractionCase{"LargeCountsDoNotOverflow", ProgressState(IntMax, IntMax), 1.0}),
    [](const testing::TestParamInfo<FractionCase>& info) { return info.param.name; });

TEST(ProgressState, KeepsItsStepsAndSharesItsChildrenWithCopies)
{
    const ProgressState state(2, 5, Children({Fraction(1, 2)}));
    const ProgressState copy = state;
    EXPECT_EQ(copy.CurrentStep(), 2);
    EXPECT_EQ(copy.TotalSteps(), 5);
    EXPECT_DOUBLE_EQ(copy.Progress(), state.Progress());
    // (2 + 0.5) / 5 = 0.5. A copy that lost its child would give 0.4, so this checks more than the
    // equality with the original.
    EXPECT_DOUBLE_EQ(copy.Progress(), 0.5);
}

} // namespace
