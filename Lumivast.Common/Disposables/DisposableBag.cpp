#include "Lumivast.Common/Disposables/DisposableBag.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Disposables/DisposableBagsManager.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/TimedLock.h"

#include <algorithm>

namespace Lumivast::Common::Disposables {

using Threading::TimedLock;

std::shared_ptr<DisposableBag> DisposableBag::Create()
{
    return Create(true);
}

std::shared_ptr<DisposableBag> DisposableBag::Create(bool registerInstance)
{
    auto bag = std::make_shared<DisposableBag>(Passkey{}, registerInstance);
    if (registerInstance) {
        DisposableBagsManager::Instance().RegisterInstance(bag);
        bag->_registered = true;
    }
    return bag;
}

std::shared_ptr<DisposableBag>
DisposableBag::Create(const std::vector<std::shared_ptr<IDisposable>>& disposables)
{
    // Checked before the bag exists: a bag dropped half-filled would dispose what it got so far.
    if (std::ranges::any_of(disposables, [](const auto& disposable) { return !disposable; }))
        throw System::ArgumentNullException(QStringLiteral("reference"));
    auto bag = Create(true);
    for (const auto& disposable : disposables)
        bag->Add(disposable);
    return bag;
}

DisposableBag::DisposableBag(Passkey, bool /*registerInstance*/)
    : _id(_objectId.fetch_add(1, std::memory_order_relaxed) + 1)
{
}

DisposableBag::~DisposableBag()
{
    try {
        Dispose();
    } catch (...) {
        // Only the lock's time-out can fail here; a destructor cannot report it.
    }
}

std::size_t DisposableBag::Count()
{
    auto lock = TimedLock::Lock(_lock);
    return _disposables.DetermineLivingInstances().size();
}

void DisposableBag::Add(std::shared_ptr<IDisposable> item)
{
    if (item)
        AddRecord(Debugging::TrackableWeakReference<IDisposable>(item));
}

void DisposableBag::AddRecord(Debugging::TrackableWeakReference<IDisposable> record)
{
    std::shared_ptr<IDisposable> item;
    {
        auto lock = TimedLock::Lock(_lock);
        if (!_disposed) {
            _disposables.Add(std::move(record));
            return;
        }
        item = record.Living();
    }
    if (item)
        SafeDispose(item);
}

void DisposableBag::Clear()
{
    auto lock = TimedLock::Lock(_lock);
    _disposables.Clear();
}

bool DisposableBag::Contains(const std::shared_ptr<IDisposable>& item)
{
    auto lock = TimedLock::Lock(_lock);
    return std::ranges::any_of(_disposables,
                               [&item](const auto& entry) { return entry.Living() == item && item; });
}

void DisposableBag::CopyTo(std::span<std::shared_ptr<IDisposable>> array, std::size_t arrayIndex)
{
    const auto living = LivingInstances();
    if (arrayIndex > array.size())
        throw System::ArgumentOutOfRangeException(QStringLiteral("arrayIndex"));
    if (array.size() - arrayIndex < living.size())
        throw System::ArgumentException(
            QStringLiteral("Destination array was not long enough. Check the destination index, "
                           "length, and the array's lower bounds."),
            QStringLiteral("destinationArray"));
    std::ranges::copy(living, array.begin() + std::ptrdiff_t(arrayIndex));
}

bool DisposableBag::Remove(const std::shared_ptr<IDisposable>& item)
{
    return item && RemoveByAddress(item.get());
}

bool DisposableBag::RemoveByAddress(const IDisposable* item)
{
    auto lock = TimedLock::Lock(_lock);
    for (std::size_t i = 0; i < _disposables.Count(); ++i) {
        if (_disposables[i].Living().get() == item) {
            _disposables.RemoveAt(i);
            return true;
        }
    }
    return false;
}

std::vector<std::shared_ptr<IDisposable>> DisposableBag::LivingInstances()
{
    auto lock = TimedLock::Lock(_lock);
    return _disposables.DetermineLivingInstances();
}

void DisposableBag::Dispose(const std::shared_ptr<IDisposable>& disposable)
{
    if (!disposable)
        return;
    SafeDispose(disposable);
    auto lock = TimedLock::Lock(_lock);
    std::size_t i = 0;
    while (i < _disposables.Count()) {
        const auto living = _disposables[i].Living();
        if (!living) {
            _disposables.RemoveAt(i);
            continue;
        }
        if (living == disposable) {
            _disposables.RemoveAt(i);
            return;
        }
        ++i;
    }
}

void DisposableBag::Dispose()
{
    auto lock = TimedLock::Lock(_lock);
    if (_disposed)
        return;
    _disposed = true;
    const auto living = _disposables.DetermineLivingInstances();
    _disposables.Clear();
    for (const auto& disposable : living)
        SafeDispose(disposable);
    if (_registered)
        DisposableBagsManager::Instance().UnregisterInstance(this);
}

QString DisposableBag::ToString()
{
    std::lock_guard lock(_lock);
    return QStringLiteral("DisposableBag %1, %2\n")
               .arg(QString::number(_id), _disposed ? QStringLiteral("already disposed")
                                                    : QStringLiteral("not disposed yet"))
           + _disposables.ToString(true);
}

void DisposableBag::SafeDispose(const std::shared_ptr<IDisposable>& disposable) noexcept
{
    try {
        disposable->Dispose();
    } catch (...) {
        Debugging::Logger::Warning(QStringLiteral("Error while disposing: ")
                                   + System::ExceptionFullText(std::current_exception()));
    }
}

} // namespace Lumivast::Common::Disposables
