#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Lumivast::ContentModel::Locking {

class ReentrantCriticalSectionLocker;

//! Holds one block of a critical-section locker. The first `Dispose` releases the block; a second
//! explicit one fails with ObjectDisposedException. An unlocker destroyed without `Dispose`
//! releases its block silently then. Move-only; a moved-from unlocker holds no block (its
//! `Dispose` fails as a second one does). `Dispose` may race with itself on several threads: the
//! block is released exactly once.
class CriticalSectionUnlocker
{
public:
    //! ArgumentNullException("locker") when `locker` is null.
    CriticalSectionUnlocker(std::shared_ptr<ReentrantCriticalSectionLocker> locker,
                            std::int32_t lockStage);
    ~CriticalSectionUnlocker();
    CriticalSectionUnlocker(CriticalSectionUnlocker&& other) noexcept;
    CriticalSectionUnlocker& operator=(CriticalSectionUnlocker&& other) noexcept;
    CriticalSectionUnlocker(const CriticalSectionUnlocker&) = delete;
    CriticalSectionUnlocker& operator=(const CriticalSectionUnlocker&) = delete;

    //! Releases the block; "This CriticalSectionUnlocker was already disposed. ..." the second
    //! time.
    void Dispose();

private:
    // The one release: true when this call released the block.
    bool Release();

    std::shared_ptr<ReentrantCriticalSectionLocker> _locker;
    std::int32_t _lockStage;
    std::atomic<std::int32_t> _wasDisposed{0};
};

} // namespace Lumivast::ContentModel::Locking
