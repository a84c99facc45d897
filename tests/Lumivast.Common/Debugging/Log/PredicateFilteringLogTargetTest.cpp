/*
 * Tests a log target that passes an entry on to an inner target only if a predicate accepts it.
 * One test follows a mixed run of severities through the filter and compares the addresses that
 * arrive. The other builds the filter with missing arguments and checks which one the exception
 * names.
 */
#include "Lumivast.Common/Debugging/Log/PredicateFilteringLogTarget.h"

#include "Lumivast.Common/Debugging/Log/LogEntry.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "tests/Lumivast.Common/Debugging/Log/RecordingLogTarget.h"

#include <gtest/gtest.h>

using namespace Lumivast::Common::Debugging;
using namespace Lumivast::Common::Debugging::Log;
using Lumivast::Common::Debugging::Testing::RecordingLogTarget;
namespace System = Lumivast::Common::System;

namespace {

TEST(PredicateFilteringLogTarget, PassesTheVeryEntriesThePredicateAccepts)
{
    auto inner = std::make_shared<RecordingLogTarget>();
    PredicateFilteringLogTarget filter(
        [](const LogEntry& entry) { return entry.Severity != Severity::Trace; }, inner);
    EXPECT_EQ(filter.Target(), inner);

    // Filled completely before the first Log call: a growing vector moves its elements, and the
    // addresses recorded by the inner target would no longer match.
    std::vector<LogEntry> entries;
    for (const auto severity : {Severity::Trace, Severity::Debug, Severity::Info, Severity::Trace,
                                Severity::Warning, Severity::Error})
        entries.emplace_back(QStringLiteral("m"), severity);
    for (const auto& entry : entries)
        filter.Log(entry);

    // Entries 0 and 3 have severity Trace and are held back; the others arrive in their original
    // order.
    EXPECT_EQ(inner->Received(), (std::vector<const LogEntry*>{&entries[1], &entries[2],
                                                              &entries[4], &entries[5]}));
}

struct NullCase
{
    const char* name;
    // True means that a usable predicate is passed, false that it stays empty; the next flag does
    // the same for the target.
    bool predicate;
    bool target;
    const char* paramName;
};

class PredicateFilteringNullTest : public ::testing::TestWithParam<NullCase>
{
};

TEST_P(PredicateFilteringNullTest, ChecksTheTargetBeforeThePredicate)
{
    const NullCase& c = GetParam();
    PredicateFilteringLogTarget::Predicate predicate;
    if (c.predicate)
        predicate = [](const LogEntry&) { return true; };
    std::shared_ptr<ILogTarget> target;
    if (c.target)
        target = std::make_shared<RecordingLogTarget>();
    try {
        PredicateFilteringLogTarget filter(predicate, target);
        // Reached only if the constructor accepted the arguments; without it a missing exception
        // would pass unnoticed.
        FAIL() << "no exception";
    } catch (const System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QString::fromLatin1(c.paramName));
    }
}

// BothNull is the case that fixes the order of the checks: both arguments are missing, yet the
// exception must name the target.
INSTANTIATE_TEST_SUITE_P(Cases, PredicateFilteringNullTest,
                         ::testing::Values(NullCase{"BothNull", false, false, "target"},
                                           NullCase{"TargetNull", true, false, "target"},
                                           NullCase{"PredicateNull", false, true, "predicate"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
