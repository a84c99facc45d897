#include "Lumivast.Common/Threading/AsyncLock.h"
#include "bench/support/BenchmarkMain.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

using Lumivast::Common::Threading::AsyncLock;

namespace {

QCoro::Task<void> LockAndUnlock(AsyncLock& lock)
{
    auto releaser = co_await lock.LockAsync();
    benchmark::DoNotOptimize(releaser.IsHeld());
}

// One coroutine that takes a free lock and releases it: the cost every guarded call pays when
// nobody else holds the lock. The coroutine never suspends, so it completes within the call.
void UncontendedLockUnlockInACoroutine(benchmark::State& state)
{
    AsyncLock lock;
    for (auto _ : state) {
        auto task = LockAndUnlock(lock);
        benchmark::DoNotOptimize(task.isReady());
    }
    if (lock.IsLocked())
        state.SkipWithError("the lock was left held");
}
BENCHMARK(UncontendedLockUnlockInACoroutine);

// The same round trip through TryLock, without a coroutine frame: the lock's own share.
void UncontendedTryLockUnlock(benchmark::State& state)
{
    AsyncLock lock;
    for (auto _ : state) {
        auto releaser = lock.TryLock();
        benchmark::DoNotOptimize(releaser.has_value());
    }
}
BENCHMARK(UncontendedTryLockUnlock);

} // namespace

int main(int argc, char** argv)
{
    return Bench::RunBenchmarks(argc, argv);
}
