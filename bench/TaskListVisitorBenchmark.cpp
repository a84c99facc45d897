/*
 * Measures what TaskListVisitor costs per element by giving it work that takes next to no time.
 * Both benchmarks go through one helper, which builds the element list and the visitor once and
 * then runs that visitor in each iteration; they differ only in the progress sink they pass. The
 * gap between their results is therefore the price of progress reports that reach a real receiver.
 * Each run is waited for through the event loop of the application that main sets up.
 */
#include "Lumivast.ContentModel/Progress/IProgress.h"
#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.ContentModel/Threading/NoopProgress.h"
#include "Lumivast.ContentModel/Threading/TaskFunction.h"
#include "Lumivast.ContentModel/Threading/TaskListVisitor.h"
#include "Lumivast.ContentModel/Threading/TaskListVisitorListElements.h"
#include "bench/support/BenchmarkMain.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <numeric>
#include <stop_token>
#include <vector>

using Lumivast::ContentModel::Progress::IProgress;
using Lumivast::ContentModel::Progress::ProgressState;
using Lumivast::ContentModel::Threading::NoopProgress;
using Lumivast::ContentModel::Threading::ProgressSink;
using Lumivast::ContentModel::Threading::TaskFunction;
using Lumivast::ContentModel::Threading::TaskListVisitor;
using Lumivast::ContentModel::Threading::TaskListVisitorListElements;

namespace {

constexpr int Elements = 100000;
constexpr int Workers = 4;

// The trivial element: completes at once, so what is measured is the visitor's own share.
class Trivial : public TaskFunction<int, int>
{
protected:
    QCoro::Task<int> Execute(int element, std::stop_token, ProgressSink) override
    {
        co_return element;
    }
};

// A real sink that only counts, so the joint progress states are built and delivered.
class Counting : public IProgress<ProgressState>
{
public:
    // The counter is atomic so that reports from several threads would not be lost. Relaxed order
    // is enough, because nothing else is synchronized through it and the total is read after the
    // runs.
    void Report(const ProgressState& value) override
    {
        benchmark::DoNotOptimize(value.CurrentStep());
        reports.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<long> reports{0};
};

// Visits 100,000 trivial elements with 4 workers per iteration; "per_element" is the visitor's
// overhead per element (queue, progress and scheduling).
void Visit(benchmark::State& state, const ProgressSink& sink)
{
    std::vector<int> numbers(Elements);
    std::iota(numbers.begin(), numbers.end(), 0);
    auto elements = std::make_shared<TaskListVisitorListElements<int>>(std::move(numbers));
    // The list function ignores its argument and returns the same list each time, so building
    // 100,000 elements stays outside the timed loop.
    TaskListVisitor<int, int> visitor(
        [elements](const int&) { return elements; }, std::make_shared<Trivial>(), Workers);
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(visitor.Run(0, {}, sink)));
    state.SetItemsProcessed(state.iterations() * Elements);
    // The inverted rate is time per element: 100,000 elements in 50 ms are 2,000,000 a second,
    // shown as 0.5 microseconds.
    state.counters["per_element"] = benchmark::Counter(static_cast<double>(Elements),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void VisitWithTheDoNothingSink(benchmark::State& state)
{
    Visit(state, NoopProgress::Get());
}
BENCHMARK(VisitWithTheDoNothingSink)->Unit(benchmark::kMillisecond)->UseRealTime();

void VisitWithACountingSink(benchmark::State& state)
{
    auto sink = std::make_shared<Counting>();
    Visit(state, sink);
    // The sink has counted over all iterations, so the total is divided by them. It is new in each
    // call, so calls the library makes to settle the iteration count don't add to it.
    state.counters["reports_per_run"]
        = static_cast<double>(sink->reports.load()) / static_cast<double>(state.iterations());
}
BENCHMARK(VisitWithACountingSink)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return Bench::RunBenchmarks(argc, argv);
}
