/*
 * Gives one block of a critical section back a single time, whoever asks first. Dispose, the
 * destructor and a move assignment over a live unlocker end in Release, where an atomic exchange
 * on _wasDisposed picks the winner, and the winner passes the stored lock stage to the locker's
 * Unblock. A move carries that flag along with the locker and leaves the source marked as
 * disposed.
 */
#include "Lumivast.ContentModel/Locking/CriticalSectionUnlocker.h"

#include "Lumivast.ContentModel/Locking/ReentrantCriticalSectionLocker.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <utility>

namespace Lumivast::ContentModel::Locking {

namespace {

// Runs inside the initializer list, so a null locker throws before the object exists and no
// destructor follows.
std::shared_ptr<ReentrantCriticalSectionLocker>
CheckedLocker(std::shared_ptr<ReentrantCriticalSectionLocker> locker)
{
    Common::SimpleContracts::RequiresNotNull(locker, QStringLiteral("locker"));
    return locker;
}

} // namespace

CriticalSectionUnlocker::CriticalSectionUnlocker(
    std::shared_ptr<ReentrantCriticalSectionLocker> locker, std::int32_t lockStage)
    : _locker(CheckedLocker(std::move(locker)))
    , _lockStage(lockStage)
{
}

CriticalSectionUnlocker::~CriticalSectionUnlocker()
{
    // A forgotten unlocker releases its block now, silently: a destructor never throws.
    try {
        Release();
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "CriticalSectionUnlocker: releasing on destruction failed: %s\n",
                     exception.what());
    } catch (...) {
        std::fprintf(stderr, "CriticalSectionUnlocker: releasing on destruction failed\n");
    }
}

CriticalSectionUnlocker::CriticalSectionUnlocker(CriticalSectionUnlocker&& other) noexcept
    : _locker(std::move(other._locker))
    , _lockStage(other._lockStage)
    , _wasDisposed(other._wasDisposed.exchange(1))
{
}

CriticalSectionUnlocker&
CriticalSectionUnlocker::operator=(CriticalSectionUnlocker&& other) noexcept
{
    if (this != &other) {
        // The old state dies with this local at the closing brace, after the new members are in
        // place. With both flags at 0, `released` takes the 0 and leaves 1 here; the store below
        // then brings over the 0 of `other` and leaves 1 there.
        CriticalSectionUnlocker released(std::move(*this)); // releases the block held so far
        _locker = std::move(other._locker);
        _lockStage = other._lockStage;
        _wasDisposed.store(other._wasDisposed.exchange(1));
    }
    return *this;
}

void CriticalSectionUnlocker::Dispose()
{
    if (!Release())
        throw Common::System::ObjectDisposedException(
            QString(), QStringLiteral("This CriticalSectionUnlocker was already disposed. Don't "
                                      "call Dispose on a IDisposable returned by an "
                                      "ICriticalSectionLocker"));
}

bool CriticalSectionUnlocker::Release()
{
    // Reading and setting are one step: of two racing calls one sees 0 and goes on, the other sees
    // 1 and returns false.
    if (_wasDisposed.exchange(1) != 0)
        return false;
    if (_locker)
        _locker->Unblock(_lockStage);
    return true;
}

} // namespace Lumivast::ContentModel::Locking
