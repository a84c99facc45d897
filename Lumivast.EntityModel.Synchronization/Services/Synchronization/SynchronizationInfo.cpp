/*
 * Keeps the observable state of one run. Progress is guarded by a mutex, the end flag is atomic,
 * and the completion source releases whoever awaits the task; the flag and the task are set by
 * separate calls.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationInfo.h"

#include "Lumivast.Common/SimpleContracts.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

SynchronizationInfo::SynchronizationInfo(SynchronizationParameterPtr synchronizationParameter,
                                         std::shared_ptr<const SynchronizationSettings> synchronizationSettings)
    : _settings(Common::SimpleContracts::NotNull(std::move(synchronizationSettings)))
    , _parameter(Common::SimpleContracts::NotNull(std::move(synchronizationParameter)))
{
}

std::optional<ContentModel::Progress::ProgressState> SynchronizationInfo::Progress() const
{
    const std::scoped_lock lock(_progressMutex);
    return _progress;
}

void SynchronizationInfo::SetFinished()
{
    _finished.store(true);
}

void SynchronizationInfo::CompleteSynchronizationTask()
{
    _finishedSource.TrySetResult();
}

void SynchronizationInfo::AdvanceProgress(const ContentModel::Progress::ProgressState& progress)
{
    {
        // The lock ends before the event is raised: the mutex is not recursive, so a handler that
        // calls Progress() on this thread would otherwise block itself.
        const std::scoped_lock lock(_progressMutex);
        _progress = progress;
    }
    OnProgressChanged.Raise(*this, progress);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
