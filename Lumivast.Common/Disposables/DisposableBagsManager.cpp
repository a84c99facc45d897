#include "Lumivast.Common/Disposables/DisposableBagsManager.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Disposables/DisposableBag.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/LongRunningTask.h"

#include <QFuture>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace Lumivast::Common::Disposables {

namespace {

// The dump loop's state, shared by the static operations.
struct DumpState
{
    std::mutex lock;
    // On until a stop is requested; switched on again when the stopped loop has ended.
    bool dump = true;
    std::condition_variable wake;
    // The running (or ending) loop and its generation, so a late continuation of an old loop
    // never forgets a newer one.
    std::optional<QFuture<void>> dumpTask;
    std::uint64_t generation = 0;

    std::mutex providerLock;
    std::function<QString()> stackTraceProvider;
};

DumpState& State()
{
    static DumpState state;
    return state;
}

} // namespace

DisposableBagsManager::DisposableBagsManager()
    : _bags(DisposableBag::Create(false))
{
}

DisposableBagsManager::~DisposableBagsManager()
{
    // The bags still alive belong to their owners; the list must not dispose them at exit.
    _bags->Clear();
}

DisposableBagsManager& DisposableBagsManager::Instance()
{
    static DisposableBagsManager instance;
    return instance;
}

std::function<QString()> DisposableBagsManager::StackTraceProvider()
{
    auto& state = State();
    std::lock_guard guard(state.providerLock);
    return state.stackTraceProvider;
}

void DisposableBagsManager::SetStackTraceProvider(std::function<QString()> provider)
{
    auto& state = State();
    std::lock_guard guard(state.providerLock);
    state.stackTraceProvider = std::move(provider);
}

void DisposableBagsManager::StartDumpingRegularly(int intervalMilliseconds)
{
    auto& state = State();
    std::lock_guard guard(state.lock);
    if (state.dumpTask)
        throw System::InvalidOperationException(
            QStringLiteral("Another regularly dumping task has already been started"));
    const auto interval = std::chrono::milliseconds(std::max(intervalMilliseconds, 0));
    state.dumpTask = Threading::LongRunningTask::Start(std::function<void()>([interval] {
        auto& shared = State();
        std::unique_lock wait(shared.lock);
        while (shared.dump) {
            wait.unlock();
            Instance().Dump();
            wait.lock();
            shared.wake.wait_for(wait, interval, [&shared] { return !shared.dump; });
        }
    }));
    ++state.generation;
}

QFuture<void> DisposableBagsManager::StopDumpingRegularly()
{
    auto& state = State();
    QFuture<void> loop;
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(state.lock);
        if (!state.dumpTask)
            return QtFuture::makeReadyFuture();
        state.dump = false;
        loop = *state.dumpTask;
        generation = state.generation;
    }
    state.wake.notify_all();
    // Attached outside the lock: a loop that has ended already runs the continuation at once.
    return loop.then(QtFuture::Launch::Sync, [generation](QFuture<void>) {
        auto& shared = State();
        std::lock_guard guard(shared.lock);
        if (shared.generation != generation)
            return;
        shared.dumpTask.reset();
        shared.dump = true;
    });
}

void DisposableBagsManager::Dump()
{
    const QString report = ToString();
    if (!report.isEmpty())
        Debugging::Logger::Debug(report);
}

QString DisposableBagsManager::ToString()
{
    std::vector<std::shared_ptr<IDisposableBag>> bags;
    for (const auto& living : _bags->LivingInstances()) {
        if (auto bag = std::dynamic_pointer_cast<IDisposableBag>(living))
            bags.push_back(std::move(bag));
    }
    if (bags.empty())
        return QStringLiteral("");
    QString text = QStringLiteral("%1 living disposable bags:\n").arg(bags.size());
    for (const auto& bag : bags)
        text += bag->ToString() + QLatin1Char('\n');
    return text;
}

void DisposableBagsManager::RegisterInstance(const std::shared_ptr<IDisposableBag>& bag)
{
    _bags->Add(bag);
}

void DisposableBagsManager::UnregisterInstance(const std::shared_ptr<IDisposableBag>& bag)
{
    _bags->Remove(bag);
}

void DisposableBagsManager::UnregisterInstance(const IDisposableBag* bag)
{
    if (!_bags->RemoveByAddress(bag))
        (void)_bags->LivingInstances(); // prunes the entry of a bag that is already gone
}

} // namespace Lumivast::Common::Disposables
