#pragma once

#include "Lumivast.ContentModel/Locking/CriticalSectionUnlocker.h"

#include <stop_token>

namespace Lumivast::ContentModel::Locking {

//! A gate between guarded work, which enters without waiting or is refused, and callers that
//! stop the guarded work and keep it stopped: a block cancels the token of everything entered
//! so far and keeps the gate closed until its unlocker is released. All members are thread-safe
//! and never wait for anything but a short internal lock.
class ICriticalSectionLocker
{
public:
    virtual ~ICriticalSectionLocker() = default;

    //! Cancels the work entered so far and closes the gate until the returned unlocker (and every
    //! other block's) is released.
    [[nodiscard]] virtual CriticalSectionUnlocker Block() = 0;
    [[nodiscard]] virtual bool IsBlocked() const = 0;
    //! While the gate is open: true, with the token shared by all work entered since the last
    //! block in `cancellationToken`. While it is closed: false, `cancellationToken` untouched.
    [[nodiscard]] virtual bool TryEnter(std::stop_token& cancellationToken) = 0;
    //! Reopens a closed gate at once; the unlockers handed out before then release nothing.
    virtual void Clear() = 0;
};

} // namespace Lumivast::ContentModel::Locking
