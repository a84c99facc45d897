/*
 * A mutex-guarded counter decides whether work may enter: Block raises it, Unblock lowers it, and
 * TryEnter succeeds only at zero. Successful entries receive tokens of one stop source, which the
 * next Block takes out and stops. A stage number ties each unlocker to the blocks that a later
 * Clear may discard.
 */
#include "Lumivast.ContentModel/Locking/ReentrantCriticalSectionLocker.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QString>

#include <utility>

namespace Lumivast::ContentModel::Locking {

CriticalSectionUnlocker ReentrantCriticalSectionLocker::Block()
{
    std::shared_ptr<ReentrantCriticalSectionLocker> self = weak_from_this().lock();
    if (!self)
        throw Common::System::InvalidOperationException(QStringLiteral(
            "A ReentrantCriticalSectionLocker must be owned by a std::shared_ptr to be blocked."));
    std::optional<std::stop_source> entered;
    std::int32_t stage = 0;
    {
        std::lock_guard guard(_lock);
        // Swapping with the empty local also empties the member, so the first entry after
        // reopening creates a fresh source rather than receiving a stopped token.
        entered.swap(_currentCancellationToken);
        ++_counter;
        stage = _lockStage;
    }
    // The gate is closed already, so nothing can enter with the old token any more.
    if (entered)
        entered->request_stop();
    return CriticalSectionUnlocker(std::move(self), stage);
}

bool ReentrantCriticalSectionLocker::IsBlocked() const
{
    std::lock_guard guard(_lock);
    return _counter > 0;
}

bool ReentrantCriticalSectionLocker::TryEnter(std::stop_token& cancellationToken)
{
    std::lock_guard guard(_lock);
    if (_counter >= 1)
        return false;
    if (!_currentCancellationToken)
        _currentCancellationToken.emplace();
    cancellationToken = _currentCancellationToken->get_token();
    return true;
}

void ReentrantCriticalSectionLocker::Clear()
{
    std::lock_guard guard(_lock);
    if (_counter > 0) {
        // With two blocks taken at stage 0, this moves to stage 1; their later Unblock(0) calls
        // return early and cannot lower the new count.
        ++_lockStage;
        _counter = 0;
    }
}

void ReentrantCriticalSectionLocker::Unblock(std::int32_t stage)
{
    std::lock_guard guard(_lock);
    if (stage != _lockStage)
        return;
    --_counter;
    Common::SimpleContracts::Requires(
        _counter >= 0, QStringLiteral("There were more Unblock calls than Block calls, resulting "
                                      "in an incorrect Lock State!"));
}

} // namespace Lumivast::ContentModel::Locking
