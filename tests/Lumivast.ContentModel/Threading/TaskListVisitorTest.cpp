/*
 * Runs a visitor that feeds elements through a bounded queue to a fixed number of concurrent
 * workers, and checks visit order, progress, failures and cancellation. A run turns its string
 * input into elements, passes them to an int visit function and gives the input back when it
 * succeeds. Helpers build visitors over numbered elements, and a journal captured by reference
 * records starts and ends, so it must outlive the run. Tests that inspect a run midway hold the
 * visits with a gate or an endless delay, poll with Until, and then release or cancel them.
 */
#include "Lumivast.ContentModel/Threading/TaskListVisitor.h"

#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.ContentModel/Threading/TaskListVisitorLazyElements.h"
#include "Lumivast.ContentModel/Threading/TaskListVisitorListElements.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "tests/Lumivast.ContentModel/Progress/RecordingProgress.h"
#include "tests/Lumivast.ContentModel/Threading/ScriptedFunction.h"
#include "tests/support/AsyncTest.h"

#include <QCoro/QCoroGenerator>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::Exception;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::Common::Threading::Delay;
using Lumivast::Common::Threading::InfiniteDelay;
using Lumivast::Common::Threading::TaskCompletionSource;
using Lumivast::ContentModel::Progress::ProgressState;
using Lumivast::ContentModel::Tests::Call;
using Lumivast::ContentModel::Tests::RecordingProgress;
using Lumivast::ContentModel::Tests::Reported;
using Lumivast::ContentModel::Tests::Scripted;
using Lumivast::ContentModel::Tests::ScriptedFunction;
using Lumivast::ContentModel::Threading::ITaskListVisitorElements;
using Lumivast::ContentModel::Threading::ProgressSink;
using Lumivast::ContentModel::Threading::TaskFunction;
using Lumivast::ContentModel::Threading::TaskListVisitor;
using Lumivast::ContentModel::Threading::TaskListVisitorLazyElements;
using Lumivast::ContentModel::Threading::TaskListVisitorListElements;
using Lumivast::Testing::WaitFor;

namespace {

using Visitor = TaskListVisitor<QString, int>;
using IntFunction = ScriptedFunction<int, int>;
using Elements = std::shared_ptr<ITaskListVisitorElements<int>>;

// Fills the list with 0 to count - 1, so an element's value is also its position and the tests can
// name it by either. The count must not be negative, because it is cast to an unsigned size.
std::vector<int> Numbers(int count)
{
    std::vector<int> numbers(static_cast<std::size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

Elements Range(int count)
{
    return std::make_shared<TaskListVisitorListElements<int>>(Numbers(count));
}

// The element function ignores the string input and hands out the same shared elements on every
// run, which lets a test execute one visitor twice and expect the same visits.
std::shared_ptr<Visitor> VisitorOver(
    Elements elements, std::shared_ptr<TaskFunction<int, int>> visit, int concurrency)
{
    return std::make_shared<Visitor>(
        [elements](const QString&) { return elements; }, std::move(visit), concurrency);
}

// Waits on the event loop until `condition` holds.
QCoro::Task<void> Until(std::function<bool()> condition)
{
    // The condition is tested before the first delay, so one that already holds ends the task
    // without waiting. The loop sets no time limit of its own.
    while (!condition()) {
        auto turn = Delay(1ms);
        co_await std::move(turn);
    }
}

// What the elements' function saw: starts and ends in order, and the most running at once.
struct Journal
{
    std::vector<std::string> events;
    // Being a set, this hides repeated visits; tests that care about them look at events as well.
    std::set<int> finished;
    int running = 0;
    int mostRunning = 0;

    // Counts the element as running before taking the maximum, so the peak includes the element
    // that is just starting.
    void Start(int element)
    {
        events.push_back("start " + std::to_string(element));
        mostRunning = std::max(mostRunning, ++running);
    }
    // Returns the element so that the call can serve directly as the result of the visit.
    int End(int element)
    {
        events.push_back("end " + std::to_string(element));
        --running;
        finished.insert(element);
        return element;
    }
};

// Visits an element after `delay`, noting its start and end in `journal`; `failing` elements
// throw "element N failed" instead.
std::shared_ptr<ScriptedFunction<int, int>> Journaled(
    Journal& journal, std::chrono::milliseconds delay, std::set<int> failing = {})
{
    IntFunction::Script script;
    script.body = [&journal, failing](int element, const Call&) {
        // A failing element leaves the running count but adds no "end" event and does not enter
        // finished, so finished holds only the elements that succeeded.
        if (failing.count(element) != 0) {
            --journal.running;
            throw InvalidOperationException(QStringLiteral("element %1 failed").arg(element));
        }
        return journal.End(element);
    };
    // The start is noted ahead of the delay and the end in the body after it, so elements whose
    // delays overlap count as running together.
    script.onStart = [&journal](const int& element) { journal.Start(element); };
    script.delay = [delay](const int&) { return delay; };
    return Scripted<int, int>(std::move(script));
}

TEST(TaskListVisitor, AnEmptyListReportsNoneOfNoneTwiceAndReturnsItsInput)
{
    Journal journal;
    auto visitor = VisitorOver(Range(0), Journaled(journal, 0ms), 3);
    auto sink = std::make_shared<RecordingProgress>();
    EXPECT_EQ(WaitFor(visitor->Run(QStringLiteral("input"), {}, sink)), QStringLiteral("input"));
    EXPECT_TRUE(journal.events.empty());
    // The two reports are the opening one and the final one. With no elements the fraction is
    // given as 0.0, even at the end, where a list with elements ends at 1.0.
    EXPECT_EQ(sink->Reports(), (std::vector<Reported>{{0, 0, 0.0}, {0, 0, 0.0}}));
}

TEST(TaskListVisitor, OneWorkerVisitsInListOrderOneAtATime)
{
    Journal journal;
    auto visitor = VisitorOver(Range(4), Journaled(journal, 2ms), 1);
    EXPECT_EQ(WaitFor(visitor->Run(QStringLiteral("x"))), QStringLiteral("x"));
    // Strict start and end pairs show that the single worker finishes an element before it takes
    // the next.
    EXPECT_EQ(journal.events,
        (std::vector<std::string>{
            "start 0", "end 0", "start 1", "end 1", "start 2", "end 2", "start 3", "end 3"}));
}

TEST(TaskListVisitor, VisitsEveryElementOnceWithItsWorkersAndEndsWithTheFullReport)
{
    Journal journal;
    auto visitor = VisitorOver(Range(5), Journaled(journal, 1ms), 2);
    for (int execution = 0; execution < 2; ++execution) {
        SCOPED_TRACE(execution == 0 ? "first execution" : "second execution of the same visitor");
        // The visit function holds a reference to this same object, so assigning a fresh value
        // clears the record without breaking that reference.
        journal = Journal();
        auto sink = std::make_shared<RecordingProgress>();
        EXPECT_EQ(WaitFor(visitor->Run(QStringLiteral("in"), {}, sink)), QStringLiteral("in"));
        EXPECT_EQ(journal.finished, (std::set<int>{0, 1, 2, 3, 4}));
        // Five starts and five ends make ten events; a repeated visit would raise this number
        // although finished stayed the same.
        EXPECT_EQ(journal.events.size(), 10U);
        EXPECT_EQ(journal.mostRunning, 2);
        const auto reports = sink->Reports();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front(), (Reported{0, 5, 0.0}));
        EXPECT_EQ(reports.back(), (Reported{5, 5, 1.0}));
    }
}

TEST(TaskListVisitor, KeepsAtMostThreeElementsPerWorkerWaitingAndConvertsLazily)
{
    constexpr int Concurrency = 2;
    int converted = 0;
    int started = 0;
    // The conversion function counts its calls, which shows how far the producer has read ahead of
    // the workers.
    auto elements = std::make_shared<TaskListVisitorLazyElements<int, int>>(
        Numbers(20), [&converted](const int& item) {
            ++converted;
            return item;
        });
    TaskCompletionSource<void> gate;
    IntFunction::Script script;
    script.body = [](int element, const Call&) { return element; };
    script.onStart = [&started](const int&) { ++started; };
    // The script and the test work with the same gate: one SetResult below releases the held
    // elements, and the gate stays open for those that start later.
    script.gate = gate;
    auto held = Scripted<int, int>(std::move(script));
    auto visitor = VisitorOver(elements, held, Concurrency);
    auto sink = std::make_shared<RecordingProgress>();
    auto run = visitor->Run(QStringLiteral("in"), {}, sink);
    // Once both workers hold an element, nothing can finish until the gate opens, so the number of
    // converted items settles.
    WaitFor(Until([&] { return started == Concurrency; }));
    WaitFor(Delay(10ms)); // room for anything that would still move
    // One element per worker, 3 x 2 in the queue, and one converted for the producer's wait.
    EXPECT_EQ(converted, Concurrency + 3 * Concurrency + 1);
    EXPECT_EQ(started, Concurrency);

    gate.SetResult();
    EXPECT_EQ(WaitFor(std::move(run)), QStringLiteral("in"));
    EXPECT_EQ(converted, 20);
    EXPECT_EQ(started, 20);
    EXPECT_EQ(sink->Reports().back(), (Reported{20, 20, 1.0}));
}

// Reports (1 of 2) for its element, then waits for the gate.
class HalfwayThenHeld : public TaskFunction<int, int>
{
public:
    explicit HalfwayThenHeld(TaskCompletionSource<void> gate)
        : _gate(std::move(gate))
    { }
    // Rises after the half report has been made, so a test that sees 2 here knows that both
    // reports are already with the sink.
    int halfway = 0;

protected:
    QCoro::Task<int> Execute(int element, std::stop_token, ProgressSink progress) override
    {
        progress->Report(ProgressState(1, 2));
        ++halfway;
        // An element that arrives after the gate has opened still reports its half but does not
        // stay held.
        auto opened = _gate.Task();
        co_await opened;
        co_return element;
    }

private:
    TaskCompletionSource<void> _gate;
};

TEST(TaskListVisitor, ReportsFinishedElementsWithEachWorkersElementAsAChild)
{
    TaskCompletionSource<void> gate;
    auto function = std::make_shared<HalfwayThenHeld>(gate);
    auto visitor = VisitorOver(Range(4), function, 2);
    auto sink = std::make_shared<RecordingProgress>();
    auto run = visitor->Run(QStringLiteral("in"), {}, sink);
    // The other two elements cannot start yet, as both workers are held at the gate.
    WaitFor(Until([&] { return function->halfway == 2; }));
    // (0 of 4) with two children at one half each: 2 x 0.5 / 4.
    EXPECT_EQ(sink->Reports().back(), (Reported{0, 4, 0.25}));

    gate.SetResult();
    WaitFor(std::move(run));
    const auto reports = sink->Reports();
    EXPECT_EQ(reports.back(), (Reported{4, 4, 1.0}));
    // The finished element gives 1 / 4 and the other one, at one half, adds 0.5 / 4, so the
    // fraction is 0.375. This state passes quickly once the gate is open, so the whole list of
    // reports is searched for it.
    EXPECT_NE(
        std::find(reports.begin(), reports.end(), Reported{1, 4, 0.25 + 0.5 / 4}), reports.end())
        << "one element done while the other worker's element is halfway";
}

TEST(TaskListVisitor, AFailingElementEndsOnlyItsWorker)
{
    Journal journal;
    // Two workers take elements 0 and 1. Element 1 throws and ends its worker, and the remaining
    // worker has to visit 2 to 5 alone.
    auto visitor = VisitorOver(Range(6), Journaled(journal, 1ms, {1}), 2);
    try {
        WaitFor(visitor->Run(QStringLiteral("in")));
        FAIL() << "the visitor must fail";
    } catch (const InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("element 1 failed"));
    }
    // All other elements have finished by the time the exception reaches the caller, so a failure
    // is raised only after the surviving worker has emptied the queue.
    EXPECT_EQ(journal.finished, (std::set<int>{0, 2, 3, 4, 5})) << "the other worker went on";
}

TEST(TaskListVisitor, WhenEveryWorkerHasFailedTheProducerStopsAndTheFirstWorkersFailureIsRaised)
{
    Journal journal;
    IntFunction::Script script;
    script.body = [](int element, const Call&) -> int {
        throw InvalidOperationException(QStringLiteral("element %1 failed").arg(element));
    };
    script.onStart = [&journal](const int& element) { journal.Start(element); };
    // The first worker's element fails last, so its failure comes second in time.
    script.delay = [](const int& element) { return element == 0 ? 20ms : 0ms; };
    auto visit = Scripted<int, int>(std::move(script));
    auto visitor = VisitorOver(Range(100), visit, 2);
    try {
        // A hundred elements are far more than the 3 * 2 = 6 places in the queue, so the producer
        // is waiting for room when the last worker ends. The time limit turns a producer that
        // waits forever into a test failure.
        WaitFor(visitor->Run(QStringLiteral("in")), std::chrono::seconds(5));
        FAIL() << "the visitor must fail";
    } catch (const InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("element 0 failed"));
    }
    // No third element starts: each worker ended with its first element, and the queued ones are
    // left unvisited.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"start 0", "start 1"}));
}

TEST(TaskListVisitor, ACancellationWhileTheProducerWaitsForRoomEndsWithoutTheFinalReport)
{
    int started = 0;
    IntFunction::Script script;
    script.body = [](int element, const Call&) { return element; };
    script.onStart = [&started](const int&) { ++started; };
    // The visit never ends by itself, so only the stop request can end the run.
    script.delay = [](const int&) { return InfiniteDelay.ToMilliseconds(); };
    auto waiting = Scripted<int, int>(std::move(script));
    // One worker holds an element and the queue has room for three more, so with 20 elements the
    // producer is blocked when the stop arrives.
    auto visitor = VisitorOver(Range(20), waiting, 1);
    auto sink = std::make_shared<RecordingProgress>();
    std::stop_source source;
    auto run = visitor->Run(QStringLiteral("in"), source.get_token(), sink);
    WaitFor(Until([&] { return started == 1; }));
    source.request_stop();
    EXPECT_THROW(WaitFor(std::move(run)), OperationCanceledException);
    EXPECT_EQ(started, 1);
    // Only the opening report is there. A cancelled run must not send the closing one, which would
    // claim that the work was complete.
    EXPECT_EQ(sink->Reports(), (std::vector<Reported>{{0, 20, 0.0}}));
}

TEST(TaskListVisitor, ACancellationThatTheElementIgnoresStopsTheProducerAndTheWorkers)
{
    struct Case
    {
        const char* name;
        bool cancelBeforeStart;
        std::set<int> expectedVisits;
    };
    // The first case stops the run from within element 0, the second before Run is called, where
    // no element may be visited at all.
    for (const Case& testCase : {Case{"cancelled by the first element", false, {0}},
             Case{"cancelled before the start", true, {}}}) {
        SCOPED_TRACE(testCase.name);
        std::stop_source source;
        if (testCase.cancelBeforeStart)
            source.request_stop();
        std::set<int> visited;
        // The body ignores its token and returns normally after the stop request, so the visitor
        // itself has to notice the cancellation. With one worker, element 1 would be the next
        // visit and must not happen.
        auto cancelling = Scripted<int, int>({.body = [&](int element, const Call&) {
            visited.insert(element);
            source.request_stop();
            return element;
        }});
        auto visitor = VisitorOver(Range(10), cancelling, 1);
        EXPECT_THROW(WaitFor(visitor->Run(QStringLiteral("in"), source.get_token())),
            OperationCanceledException);
        EXPECT_EQ(visited, testCase.expectedVisits);
    }
}

// Claims fewer elements than it yields.
class Undercounted : public ITaskListVisitorElements<int>
{
public:
    [[nodiscard]] std::int32_t Count() const override { return 2; }
    [[nodiscard]] QCoro::Generator<int> Elements() const override
    {
        // Yields 0 to 3 although Count says 2, so a visitor that used the count as its limit would
        // miss elements 2 and 3.
        for (int element = 0; element < 4; ++element)
            co_yield element;
    }
};

TEST(TaskListVisitor, VisitsEveryElementOfASourceThatCountsTooFewAndClampsTheFraction)
{
    Journal journal;
    auto visitor = VisitorOver(std::make_shared<Undercounted>(), Journaled(journal, 0ms), 2);
    auto sink = std::make_shared<RecordingProgress>();
    WaitFor(visitor->Run(QStringLiteral("in"), {}, sink));
    EXPECT_EQ(journal.finished, (std::set<int>{0, 1, 2, 3}));
    // Four finished of a claimed two would give a fraction of 2.0, which is held at 1.0 while the
    // counts are reported as they are.
    EXPECT_EQ(sink->Reports().back(), (Reported{4, 2, 1.0}));
}

TEST(TaskListVisitor, AFailingElementSourceFailsTheExecutionAfterTheQueuedElements)
{
    Journal journal;
    auto elements
        = std::make_shared<TaskListVisitorLazyElements<int, int>>(Numbers(10), [](const int& item) {
              // Items are converted while the producer reads them, so 0, 1 and 2 have been handed
              // over by the time item 3 throws.
              if (item == 3)
                  throw InvalidOperationException(QStringLiteral("cannot convert 3"));
              return item;
          });
    auto visitor = VisitorOver(elements, Journaled(journal, 1ms), 2);
    try {
        WaitFor(visitor->Run(QStringLiteral("in")));
        FAIL() << "the visitor must fail";
    } catch (const InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cannot convert 3"));
    }
    // The elements ahead of the failure are still visited before the exception reaches the caller;
    // nothing from 3 onwards is.
    EXPECT_EQ(journal.finished, (std::set<int>{0, 1, 2}));
}

TEST(TaskListVisitor, ChecksTheConcurrencyFirstThenItsFunctions)
{
    const Visitor::ElementFunction elementsOf = [](const QString&) { return Range(1); };
    const std::shared_ptr<TaskFunction<int, int>> visit
        = Scripted<int, int>({.body = [](int element, const Call&) { return element; }});
    for (const int concurrency : {0, -3}) {
        try {
            Visitor visitor(nullptr, nullptr, concurrency);
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining concurrency
            // values are still tried.
            ADD_FAILURE() << "concurrency " << concurrency << " must be refused";
        } catch (const ArgumentNullException&) {
            ADD_FAILURE() << "the concurrency is checked first";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Need > 0 concurrency!"));
        }
    }
    QStringList names;
    // Each entry leaves out just one function and keeps the concurrency valid, so the exception
    // can only concern that function.
    for (const auto& construct : std::vector<std::function<void()>>{
             [&] { Visitor(nullptr, visit, 1); }, [&] { Visitor(elementsOf, nullptr, 1); }}) {
        try {
            construct();
            ADD_FAILURE() << "an absent function must be refused";
        } catch (const ArgumentNullException& e) {
            EXPECT_TRUE(e.ParamName().startsWith(QStringLiteral("Illegal null value in file ")));
            EXPECT_TRUE(e.ParamName().contains(QStringLiteral("TaskListVisitor")));
            names.push_back(e.ParamName());
        }
    }
    // This has to stop the test when it fails, because the next line indexes both names.
    ASSERT_EQ(names.size(), 2);
    EXPECT_NE(names[0], names[1]) << "each check names its own line";
}

} // namespace
