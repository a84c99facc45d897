/*
 * Checks a list that tracks objects without keeping them alive, reports its records as living or
 * collected, and stores a stack trace with an addition. The tests own the objects through shared
 * pointers; releasing the last one turns a record into a collected one, which stays until a
 * cleanup drops it. Trace sources are shared by the whole process, so the test that installs them
 * also holds a guard that clears them.
 */
#include "Lumivast.Common/Debugging/TrackableWeakReferenceList.h"

#include "Lumivast.Common/Debugging/LambdaStackTraceProvider.h"
#include "Lumivast.Common/Disposables/DisposableBagsManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace Lumivast::Tracking::Testing {

// Has a ToString, so its line in the report ends with that text.
struct Widget
{
    QString name;
    [[nodiscard]] QString ToString() const { return QStringLiteral("widget ") + name; }
};
// Has no ToString, so the report falls back to the full type name, with dots between the
// namespaces.
struct Plain
{
};

} // namespace Lumivast::Tracking::Testing

namespace {

using namespace Lumivast::Common;
using Debugging::LambdaStackTraceProvider;
using Debugging::StackTraceProvider;
using Debugging::TrackableWeakReferenceList;
using Lumivast::Tracking::Testing::Plain;
using Lumivast::Tracking::Testing::Widget;

// Installs trace sources for one test and removes them afterwards.
class TraceSources
{
public:
    // Runs even when a failed assertion leaves the test early, so later tests start without a
    // trace source.
    ~TraceSources()
    {
        StackTraceProvider::SetCurrentProvider(nullptr);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        Disposables::DisposableBagsManager::SetStackTraceProvider({});
#pragma GCC diagnostic pop
    }
};

TEST(TrackableWeakReferenceListTest, ReportsCollectedRecordsOrDropsThemWithCleanup)
{
    // With void as the element type, one list can hold both Widget and Plain objects.
    TrackableWeakReferenceList<void> list;
    auto first = std::make_shared<Widget>(Widget{QStringLiteral("one")});
    auto middle = std::make_shared<Widget>(Widget{QStringLiteral("two")});
    auto last = std::make_shared<Plain>();
    list.Add(first);
    list.Add(middle);
    list.Add(last);
    // This was the last owner, since the list holds none, so record 1 now counts as collected.
    middle.reset();

    const QString lastLine = QStringLiteral("of type Plain: Lumivast.Tracking.Testing.Plain\n");
    EXPECT_EQ(list.ToString(), QStringLiteral("#0 of type Widget: widget one\n"
                                              "#1 has been collected\n"
                                              "#2 ")
                                   + lastLine);
    // A report without cleanup mentions the dead record but keeps it in the list.
    EXPECT_EQ(list.Count(), 3U);
    // With true, the dead record is dropped before numbering, so Plain moves from #2 to #1.
    EXPECT_EQ(list.ToString(true),
              QStringLiteral("#0 of type Widget: widget one\n#1 ") + lastLine);
    EXPECT_EQ(list.Count(), 2U);

    first.reset();
    // This call also cleans up: the record of the released widget is gone, and the count falls
    // from 2 to 1.
    const auto living = list.DetermineLivingInstances();
    ASSERT_EQ(living.size(), 1U);
    EXPECT_EQ(living[0].get(), static_cast<void*>(last.get()));
    EXPECT_EQ(list.Count(), 1U);

    list.Clear();
    EXPECT_EQ(list.ToString(true), QStringLiteral(""));
}

TEST(TrackableWeakReferenceListTest, NullIsRejected)
{
    TrackableWeakReferenceList<Widget> list;
    try {
        list.Add(std::shared_ptr<Widget>());
        FAIL() << "expected ArgumentNullException";
    } catch (const System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("reference"));
    }
    // An empty function is refused when the provider is built, not when a trace is first wanted.
    EXPECT_THROW(LambdaStackTraceProvider(std::function<QString()>()), System::ArgumentNullException);
}

TEST(TrackableWeakReferenceListTest, StackTracesComeFromTheProviderElseFromTheManager)
{
    TraceSources restore;
    auto widget = std::make_shared<Widget>(Widget{QStringLiteral("w")});
    TrackableWeakReferenceList<Widget> list;

    list.Add(widget);
    // With no source installed the trace is null, and adding still works.
    EXPECT_TRUE(list[0].StackTrace().isNull());

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Disposables::DisposableBagsManager::SetStackTraceProvider([] { return QStringLiteral("older"); });
#pragma GCC diagnostic pop
    list.Add(widget);
    EXPECT_EQ(list[1].StackTrace(), QStringLiteral("older"));

    // A provider that gives none falls back to the manager's function.
    StackTraceProvider::SetCurrentProvider(
        std::make_shared<LambdaStackTraceProvider>([] { return QString(); }));
    list.Add(widget);
    EXPECT_EQ(list[2].StackTrace(), QStringLiteral("older"));

    // A provider that returns text takes precedence over the manager's function, which is still
    // installed.
    StackTraceProvider::SetCurrentProvider(
        std::make_shared<LambdaStackTraceProvider>([] { return QStringLiteral("at Make()"); }));
    list.Add(widget);
    EXPECT_EQ(list[3].StackTrace(), QStringLiteral("at Make()"));
    // The same widget was added four times and has four records, so duplicates are kept. The trace
    // follows on its own line after the widget's text.
    EXPECT_TRUE(list.ToString().endsWith(QStringLiteral("#3 of type Widget: widget w\nat Make()\n")));
}

} // namespace
