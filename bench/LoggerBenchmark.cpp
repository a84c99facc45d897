// What a log call costs when its severity is below the threshold: the common case of Trace and
// Debug lines in a release run. It must stay a compare and a return, with no allocation.

#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> allocations{0};

} // namespace

// Counts every allocation of the process, so the benchmark can show that none happens per call.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::Debugging::Severity;

void BelowThreshold(benchmark::State& state)
{
    Logger::SetTarget(std::make_shared<Lumivast::Common::Debugging::Log::InMemoryLogTarget>());
    Logger::Verbosity = Severity::Warning;
    const long long before = allocations.load();
    for (auto _ : state)
        Logger::Debug(QStringLiteral("Fetched page of moulds"));
    const long long during = allocations.load() - before;
    state.counters["allocations_per_call"] =
        benchmark::Counter(static_cast<double>(during) / static_cast<double>(state.iterations()));
    Logger::Verbosity = Severity::Trace;
}
BENCHMARK(BelowThreshold);

// For comparison: the same call above the threshold, into an in-memory target.
void AboveThreshold(benchmark::State& state)
{
    Logger::SetTarget(std::make_shared<Lumivast::Common::Debugging::Log::InMemoryLogTarget>());
    Logger::Verbosity = Severity::Trace;
    for (auto _ : state)
        Logger::Debug(QStringLiteral("Fetched page of moulds"));
}
BENCHMARK(AboveThreshold);

} // namespace

BENCHMARK_MAIN();
