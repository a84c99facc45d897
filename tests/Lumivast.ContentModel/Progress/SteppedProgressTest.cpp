/*
 * Checks which states a stepped progress passes to its sink and what it refuses. Each test drives
 * the object with Start, Next and SubProgress and then compares the full list kept by
 * RecordingProgress, so a missing, extra or reordered report fails as well. The fraction expected
 * is the current step plus the child's fraction, divided by the total. The last test covers the
 * constructor arguments and the order in which they are checked.
 */
#include "Lumivast.ContentModel/Progress/SteppedProgress.h"
#include "Lumivast.ContentModel/Progress/SteppedSubProgress.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exception.h"
#include "tests/Lumivast.ContentModel/Progress/RecordingProgress.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::Exception;
using Lumivast::ContentModel::Progress::ProgressState;
using Lumivast::ContentModel::Progress::SteppedProgress;
using Lumivast::ContentModel::Progress::SteppedSubProgress;
using Lumivast::ContentModel::Tests::RecordingProgress;
using Lumivast::ContentModel::Tests::Reported;

namespace {

TEST(SteppedProgress, WalksItsStepsAndRefusesAStepTooMany)
{
    auto sink = std::make_shared<RecordingProgress>();
    SteppedProgress stepped(3, sink);
    stepped.Start();
    stepped.Next();
    stepped.Next();
    stepped.Next();
    try {
        // The refused call must not report either: the list below holds five entries, one from
        // Start, three from Next and one from SubProgress.
        stepped.Next();
        FAIL() << "a fourth Next of three steps must fail";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Next called too often!"));
    }
    stepped.SubProgress(ProgressState(1, 2)); // after the last step: (3 of 3) with a child
    EXPECT_EQ(sink->Reports(),
        (std::vector<Reported>{
            {0, 3, 0.0}, {1, 3, 1.0 / 3}, {2, 3, 2.0 / 3}, {3, 3, 1.0}, {3, 3, 1.0}}));
}

TEST(SteppedProgress, StartDoesNotResetAndSubProgressStaysOnTheCurrentStep)
{
    auto sink = std::make_shared<RecordingProgress>();
    auto stepped = std::make_shared<SteppedProgress>(4, sink);
    SteppedSubProgress subProgress(stepped);
    // Next works without an earlier Start and reports step 1 of 4.
    stepped->Next();
    // Start reports 0 of 4 but leaves the current step at 1, so the half-done child that follows
    // gives (1 + 0.5) / 4 = 0.375.
    stepped->Start();
    subProgress.Report(ProgressState(1, 2));
    // A finished child gives (1 + 1) / 4 = 0.5 while the step stays 1; the next step then reports
    // the same fraction as step 2.
    stepped->SubProgress(ProgressState(1, 1));
    stepped->Next();
    EXPECT_EQ(sink->Reports(),
        (std::vector<Reported>{
            {1, 4, 0.25}, {0, 4, 0.0}, {1, 4, 0.375}, {1, 4, 0.5}, {2, 4, 0.5}}));
}

TEST(SteppedProgress, RejectsNoStepsAndAnAbsentSink)
{
    auto sink = std::make_shared<RecordingProgress>();
    for (const int totalSteps : {0, -1}) {
        try {
            SteppedProgress stepped(totalSteps, sink);
            ADD_FAILURE() << totalSteps << " steps must be refused";
        } catch (const ArgumentNullException&) {
            ADD_FAILURE() << "the step count is checked before the sink";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), Exception().Message()) << "a Requires failure without reason";
        }
    }
    try {
        SteppedProgress stepped(0, nullptr);
        ADD_FAILURE() << "no steps and no sink must be refused";
    } catch (const ArgumentNullException&) {
        ADD_FAILURE() << "the step count is checked first";
    } catch (const Exception&) { }
    try {
        SteppedProgress stepped(2, nullptr);
        ADD_FAILURE() << "an absent sink must be refused";
    } catch (const ArgumentNullException& e) {
        // The parameter text contains a file location, so only its fixed start and the class name
        // are compared, not the whole path.
        EXPECT_TRUE(e.ParamName().startsWith(QStringLiteral("Illegal null value in file ")))
            << e.ParamName().toStdString();
        EXPECT_TRUE(e.ParamName().contains(QStringLiteral("SteppedProgress")));
    }
    EXPECT_THROW(SteppedSubProgress(nullptr), ArgumentNullException);
}

} // namespace
