#pragma once

#include "Lumivast.ContentModel/Locking/CriticalSectionUnlocker.h"
#include "Lumivast.ContentModel/Locking/ICriticalSectionLocker.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

namespace Lumivast::ContentModel::Locking {

//! The critical-section locker: blocks may be taken any number of times, each released by its
//! own unlocker, and the gate is closed while any block of the current stage is held. All work
//! entered between two blocks shares one cancellation source, created by the first entry and
//! cancelled by the next block. `Clear` starts a new stage: the gate opens at once and older
//! unlockers become inert.
//!
//! Any thread may use it; every member holds a plain mutex for a few instructions. A block
//! requests the cancellation after it has released the mutex (still before it returns), so stop
//! callbacks never run under the mutex and may use the locker. Must be owned by a
//! std::shared_ptr: its unlockers keep it alive.
class ReentrantCriticalSectionLocker
    : public ICriticalSectionLocker
    , public std::enable_shared_from_this<ReentrantCriticalSectionLocker>
{
public:
    //! Open: no block, stage 0, no cancellation source.
    ReentrantCriticalSectionLocker() = default;
    ReentrantCriticalSectionLocker(const ReentrantCriticalSectionLocker&) = delete;
    ReentrantCriticalSectionLocker& operator=(const ReentrantCriticalSectionLocker&) = delete;

    [[nodiscard]] CriticalSectionUnlocker Block() override;
    [[nodiscard]] bool IsBlocked() const override;
    [[nodiscard]] bool TryEnter(std::stop_token& cancellationToken) override;
    void Clear() override;

private:
    friend class CriticalSectionUnlocker;

    //! Releases one block of `stage` if it is the current stage; a count below 0 is the
    //! Requires failure "There were more Unblock calls than Block calls, ...".
    void Unblock(std::int32_t stage);

    mutable std::mutex _lock;
    std::int32_t _counter = 0;
    std::int32_t _lockStage = 0;
    std::optional<std::stop_source> _currentCancellationToken;
};

} // namespace Lumivast::ContentModel::Locking
