/*
 * Checks that PushAll feeds a range into a sink one item at a time and then flushes it.
 * RecordingSink logs each call and waits on a timer inside Push, so that control returns to the
 * event loop while an item is still being processed. The tests run the returned task with WaitFor,
 * then compare the log, which also shows where a failure stopped the sequence.
 */
#include "Lumivast.Common/Streaming/StreamedSqlOperationExtension.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"

#include <QTimer>
#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ranges>
#include <vector>

namespace Lumivast::Common::Streaming {

namespace {

//! A sink that records its calls; pushes complete after a turn of the event loop, so an
//! overlap of two pushes would show.
class RecordingSink : public IStreamedOperation<int>
{
public:
    std::vector<QString> Calls;
    // Matches no item by default, as the tests push positive numbers.
    int FailOnItem = -1;
    bool FailFlush = false;
    int InFlight = 0;
    int Overlaps = 0;

    QCoro::Task<> Push(int item) override
    {
        // The count is read before it is raised. A push that starts alone sees 0; one that starts
        // while another still waits on its timer sees 1 and is recorded as an overlap.
        if (InFlight++ > 0)
            ++Overlaps;
        // Logged before the wait and before a possible failure, so a push that fails still appears
        // in the list.
        Calls.push_back(QStringLiteral("push %1").arg(item));
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(1);
        co_await timer;
        // Lowered before the throw, so a failed push does not remain counted as running.
        --InFlight;
        if (item == FailOnItem)
            throw System::InvalidOperationException(QStringLiteral("push failed"));
    }
    QCoro::Task<> Flush() override
    {
        Calls.push_back(QStringLiteral("flush"));
        if (FailFlush)
            throw System::IOException(QStringLiteral("flush failed"));
        co_return;
    }
};

} // namespace

TEST(StreamedSqlOperationExtensionTest, PushesInOrderThenFlushesOnce)
{
    // A failing push ends the run: with item 2 failing, "push 3" and "flush" must both be absent.
    // An empty input still gets its flush.
    const struct
    {
        const char* Name;
        std::vector<int> Items;
        int FailOnItem;
        std::vector<QString> Expected;
    } cases[] = {
        {"three items", {1, 2, 3}, -1, {"push 1", "push 2", "push 3", "flush"}},
        {"no items", {}, -1, {"flush"}},
        {"second push fails", {1, 2, 3}, 2, {"push 1", "push 2"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        RecordingSink sink;
        sink.FailOnItem = testCase.FailOnItem;
        auto run = StreamedSqlOperationExtension::PushAll(sink, testCase.Items);
        // A FailOnItem of 0 or more doubles as the sign that this case expects an exception.
        if (testCase.FailOnItem >= 0)
            EXPECT_THROW(Lumivast::Testing::WaitFor(std::move(run)), System::InvalidOperationException);
        else
            Lumivast::Testing::WaitFor(std::move(run));
        EXPECT_EQ(sink.Calls, testCase.Expected);
        EXPECT_EQ(sink.Overlaps, 0);
    }
}

TEST(StreamedSqlOperationExtensionTest, FailuresAndLazyInput)
{
    RecordingSink sink;
    sink.FailFlush = true;
    // A lazy view is enumerated once, as the pushes go.
    int produced = 0;
    auto lazy = std::views::iota(1, 4) | std::views::transform([&](int i) {
                    ++produced;
                    return i * 10;
                });
    EXPECT_THROW(Lumivast::Testing::WaitFor(StreamedSqlOperationExtension::PushAll(sink, lazy)), System::IOException);
    // iota(1, 4) yields 1, 2 and 3. A second pass over the view, for instance to count it first,
    // would bring this to 6.
    EXPECT_EQ(produced, 3);
    EXPECT_EQ(sink.Calls, (std::vector<QString>{"push 10", "push 20", "push 30", "flush"}));

    // The item list is empty, so the exception can come only from the null sink and not from a
    // push.
    EXPECT_THROW(Lumivast::Testing::WaitFor(
                     StreamedSqlOperationExtension::PushAll(std::shared_ptr<IStreamedOperation<int>>(), std::vector<int>{})),
                 System::ArgumentNullException);
}

} // namespace Lumivast::Common::Streaming
