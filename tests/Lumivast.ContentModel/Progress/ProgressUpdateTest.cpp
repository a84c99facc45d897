/*
 * Checks the two updates that carry a completion value between 0 and 1: one set directly, the
 * other derived from completed and total steps. Values go in through the constructors and setters
 * and are read back through Completion and Complete. Refused input is turned into text by
 * Rejection, so a test can compare the named parameter and the message in one string. The step
 * cases also read both counts again, because a refused change must leave the object as it was.
 */
#include "Lumivast.ContentModel/Progress/CompletableProgressUpdate.h"
#include "Lumivast.ContentModel/Progress/SteppedProgressUpdate.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using Lumivast::Common::System::ArgumentException;
using Lumivast::Common::System::ArgumentOutOfRangeException;
using Lumivast::ContentModel::Progress::CompletableProgressUpdate;
using Lumivast::ContentModel::Progress::SteppedProgressUpdate;

namespace {

// The message of the ArgumentException `action` throws, with the parameter it names.
template <typename Action>
std::string Rejection(Action action)
{
    // Only ArgumentException is turned into text; an exception of another kind leaves the helper
    // and fails the calling test.
    try {
        action();
    } catch (const ArgumentException& e) {
        // An exception that names no parameter gives a text starting with ": ", which is what the
        // CompleteFalse case below expects.
        return e.ParamName().toStdString() + ": " + e.Message().toStdString();
    }
    // Stands for "nothing was thrown", so EXPECT_NE against this word means that the value was
    // refused.
    return "accepted";
}

// Wider bounds than the default; values outside [0, 1] are still kept clamped.
class Overshooting : public CompletableProgressUpdate
{
public:
    // With these bounds 1.5 passes the range check but is stored as 1.0, while 2.5 lies above 2.0
    // and is refused.
    double LowerCompletionBounds() const override { return -1.0; }
    double UpperCompletionBounds() const override { return 2.0; }
};

TEST(CompletableProgressUpdateTest, RangeAndTolerance)
{
    struct Case
    {
        const char* name;
        double value;
        double stored;
        bool complete;
    };
    // The tolerance applies to Complete and not to the range: 0.99995 is kept unchanged and still
    // counts as complete, while 1.00005 is refused further down.
    const Case accepted[] = {
        {"Zero", 0.0, 0.0, false},
        {"Half", 0.5, 0.5, false},
        {"WithinTolerance", 0.99995, 0.99995, true},
        {"One", 1.0, 1.0, true},
        {"NotANumberIsKeptAsZero", std::numeric_limits<double>::quiet_NaN(), 0.0, false},
    };
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.name);
        CompletableProgressUpdate update;
        update.SetCompletion(c.value);
        EXPECT_DOUBLE_EQ(update.Completion(), c.stored);
        EXPECT_EQ(update.Complete(), c.complete);
    }
    const std::string expected = "Completion: The completion value 1.00005 is not in the valid range of [0, 1]";
    // Only the start of the message is compared, up to the length of the expected text, so
    // whatever follows it may vary.
    EXPECT_EQ(Rejection([] { CompletableProgressUpdate(1.00005); }).substr(0, expected.size()), expected);
    EXPECT_NE(Rejection([] { CompletableProgressUpdate(-0.1); }), "accepted");

    Overshooting wide;
    wide.SetCompletion(1.5);
    EXPECT_DOUBLE_EQ(wide.Completion(), 1.0);
    EXPECT_NE(Rejection([&] { wide.SetCompletion(2.5); }), "accepted");
}

TEST(CompletableProgressUpdateTest, CompleteSetsTheCompletion)
{
    CompletableProgressUpdate update(0.3);
    update.SetComplete(true);
    EXPECT_DOUBLE_EQ(update.Completion(), 1.0);
    update.SetComplete(false);
    EXPECT_DOUBLE_EQ(update.Completion(), 0.0);
    EXPECT_TRUE(CompletableProgressUpdate::CompletedProgress()->Complete());
}

TEST(SteppedProgressUpdateTest, StepsStayWithinTheirBounds)
{
    // With no steps at all there is nothing left to do, so the completion is expected to be 1
    // instead of the result of dividing zero by zero.
    SteppedProgressUpdate none;
    EXPECT_DOUBLE_EQ(none.Completion(), 1.0);
    EXPECT_TRUE(none.Complete());

    SteppedProgressUpdate half(4, 2);
    EXPECT_DOUBLE_EQ(half.Completion(), 0.5);
    EXPECT_FALSE(half.Complete());

    struct Case
    {
        const char* name;
        std::function<void(SteppedProgressUpdate&)> change;
        std::string rejection;
    };
    const Case cases[] = {
        {"TotalBelowCompleted", [](SteppedProgressUpdate& u) { u.SetTotalStepsCount(1); },
         "TotalStepsCount: The count of total steps has to be greater than or equal to the count of completed steps 2"},
        {"NegativeTotal", [](SteppedProgressUpdate& u) { u.SetTotalStepsCount(-1); },
         "TotalStepsCount: The count of total steps has to be zero or greater"},
        {"CompletedAboveTotal", [](SteppedProgressUpdate& u) { u.SetCompletedStepsCount(5); },
         "CompletedStepsCount: Can't complete more steps (5) than the total steps count of 4"},
        {"NegativeCompleted", [](SteppedProgressUpdate& u) { u.SetCompletedStepsCount(-1); },
         "CompletedStepsCount: The count of completed steps has to be zero or greater"},
        {"CompleteFalse", [](SteppedProgressUpdate& u) { u.SetComplete(false); },
         ": Complete can manually only be set to true. Use CompletedStepsCount to set an imcomplete value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh update with 2 of 4 steps done; the numbers 2 and 4 in the
        // expected messages come from here.
        SteppedProgressUpdate update(4, 2);
        EXPECT_EQ(Rejection([&] { c.change(update); }).substr(0, c.rejection.size()), c.rejection);
        EXPECT_EQ(update.TotalStepsCount(), 4);
        EXPECT_EQ(update.CompletedStepsCount(), 2);
    }
    // Completing by hand moves the completed count up to the total, from 2 to 4.
    half.SetComplete(true);
    EXPECT_EQ(half.CompletedStepsCount(), 4);
    EXPECT_TRUE(half.Complete());
}

} // namespace
