/*
 * Tests a detector that records objects at birth, drops the records at death or exclusion, and
 * lists those whose objects still exist. It does not keep the objects alive itself, so the tests
 * control lifetimes through their own shared pointers. The operations also write log lines, which
 * are compared by position and therefore depend on the order of the calls.
 */
#include "Lumivast.Common/Debugging/LeakDetection.h"

#include "tests/Lumivast.Common/Debugging/LogCapture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace Lumivast::Tracking::Testing {

// Lives in a named namespace because the dump prints the qualified name, with dots between its
// parts.
struct Mould
{
    int number = 0;
};

} // namespace Lumivast::Tracking::Testing

namespace {

using namespace Lumivast::Common;
using Debugging::LeakDetection;
using Debugging::Severity;
using Lumivast::Tracking::Testing::Mould;

TEST(LeakDetectionTest, ObjectTextIsTypeNameAndEightHexDigits)
{
    // Short numbers are padded with zeros on the left: 255 is FF and becomes 000000FF.
    EXPECT_EQ(LeakDetection::ObjectText(QStringLiteral("Mould"), 255), QStringLiteral("Mould 000000FF"));
    EXPECT_EQ(LeakDetection::ObjectText(QStringLiteral("Mould"), 0xDEADBEEF),
              QStringLiteral("Mould DEADBEEF"));
    const Mould mould;
    // The digits for a real object are not known beforehand, so only their form is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Mould [0-9A-F]{8}$"))
                    .match(LeakDetection::ObjectText(mould))
                    .hasMatch());
}

TEST(LeakDetectionTest, TracksBirthsAndForgetsDeathsAndExclusions)
{
    Debugging::Testing::LogCapture log;
    LeakDetection detector;
    auto a = std::make_shared<Mould>();
    auto b = std::make_shared<Mould>();
    auto c = std::make_shared<Mould>();
    const QString textA = LeakDetection::ObjectText(*a);

    detector.Born(a);
    detector.Born(b);
    detector.Born(a); // born twice: two records
    detector.Born(c);
    EXPECT_EQ(detector.GetLivingInstances().size(), 4U);

    // The records a, b, a, c become b, a, c: the later record of a stays, in its place.
    detector.Died(a); // the first record of a only
    auto living = detector.GetLivingInstances();
    ASSERT_EQ(living.size(), 3U);
    EXPECT_EQ(living[0].get(), b.get());
    EXPECT_EQ(living[1].get(), a.get());

    detector.Exclude(b);
    auto stranger = std::make_shared<Mould>();
    detector.Died(stranger); // never born: only logged
    // The list holds owning pointers. If it were not emptied first, c would survive the reset and
    // still be counted.
    living.clear();
    c.reset();
    living = detector.GetLivingInstances();
    // With b excluded and c destroyed, the second record of a is the only one left.
    ASSERT_EQ(living.size(), 1U);
    EXPECT_EQ(living[0].get(), a.get());

    const auto entries = log.Entries();
    // Four births, one death, one exclusion and the stranger's death. The destruction of c adds no
    // line, as nobody called Died for it.
    ASSERT_EQ(entries.size(), 7U);
    EXPECT_EQ(entries[0].Message, textA + QStringLiteral(" born"));
    EXPECT_EQ(entries[0].Severity, Severity::Trace);
    EXPECT_EQ(entries[4].Message, textA + QStringLiteral(" died"));
    EXPECT_EQ(entries[5].Message,
              LeakDetection::ObjectText(*b) + QStringLiteral(" excluded from leak detection"));
    EXPECT_EQ(entries[6].Message, LeakDetection::ObjectText(*stranger) + QStringLiteral(" died"));

    EXPECT_THROW(detector.Born(std::shared_ptr<Mould>()), System::ArgumentNullException);
}

TEST(LeakDetectionTest, DumpLogsTheLivingRecordsAndForceGcItsTwoLines)
{
    Debugging::Testing::LogCapture log;
    LeakDetection detector;
    auto kept = std::make_shared<Mould>();
    // The temporary pointer is the sole owner, so the object is destroyed at the end of this
    // statement while its birth stays logged.
    detector.Born(std::make_shared<Mould>()); // gone at once
    detector.Born(kept);
    detector.Dump();
    LeakDetection::ForceGC();

    const auto entries = log.Entries();
    // Two births, one dump line and two lines from ForceGC. The dead object gets no line in the
    // dump, so the kept one is number 0.
    ASSERT_EQ(entries.size(), 5U);
    EXPECT_EQ(entries[2].Severity, Severity::Debug);
    EXPECT_EQ(entries[2].Message,
              QStringLiteral("#0 of type Mould: Lumivast.Tracking.Testing.Mould\n"));
    EXPECT_EQ(entries[3].Message,
              QStringLiteral(">>> Forcing garbage collection to remove dangling tracked references..."));
    EXPECT_EQ(entries[4].Message, QStringLiteral(">>> Garbage collected!"));
    EXPECT_EQ(entries[4].Severity, Severity::Trace);
    EXPECT_EQ(&LeakDetection::GlobalDetector(), &LeakDetection::GlobalDetector());
}

} // namespace
