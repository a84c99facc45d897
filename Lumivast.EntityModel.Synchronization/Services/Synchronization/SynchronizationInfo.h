#pragma once

#include "Lumivast.Common/System/Event.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationParameter.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationSettings.h"

#include <QCoro/QCoroTask>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

class SynchronizationInfo;
using SynchronizationInfoPtr = std::shared_ptr<SynchronizationInfo>;

//! The handle of one synchronisation run: its settings and parameter, its own cancellation, its
//! last progress and whether it has ended. Stays valid after the run; its values then keep the
//! run's final state. Thread-safe: the run reports and ends on the orchestration thread while
//! any thread may read or cancel.
class SynchronizationInfo
{
public:
    //! Both are required (ArgumentNullException naming the calling place).
    SynchronizationInfo(SynchronizationParameterPtr synchronizationParameter,
                        std::shared_ptr<const SynchronizationSettings> synchronizationSettings);
    SynchronizationInfo(const SynchronizationInfo&) = delete;
    SynchronizationInfo& operator=(const SynchronizationInfo&) = delete;

    //! The last progress the run reported; none before the first report.
    [[nodiscard]] std::optional<ContentModel::Progress::ProgressState> Progress() const;
    //! Raised by AdvanceProgress on the reporting thread, with the info as sender.
    Common::System::Event<const SynchronizationInfo&, const ContentModel::Progress::ProgressState&> OnProgressChanged;

    //! The settings the run was started with, defaults applied.
    [[nodiscard]] const std::shared_ptr<const SynchronizationSettings>& Settings() const noexcept { return _settings; }
    [[nodiscard]] const SynchronizationParameterPtr& Parameter() const noexcept { return _parameter; }

    //! Whether the run has ended, in any way.
    [[nodiscard]] bool Finished() const noexcept { return _finished.load(); }
    //! Marks the run ended (Finished); SynchronizationTask completes only with
    //! CompleteSynchronizationTask.
    void SetFinished();
    //! Completes when the run's own task has ended, after its end was announced and logged (at
    //! once for an ended run); never fails.
    [[nodiscard]] QCoro::Task<> SynchronizationTask() const { return _finishedSource.Task(); }
    //! Completes SynchronizationTask; the run calls it as its last step, so whoever awaits the
    //! task, on any thread, finds the run gone from the service. Further calls change nothing.
    void CompleteSynchronizationTask();

    //! Whether Cancel was called (or the run cancelled its info after a failure).
    [[nodiscard]] bool IsCancelled() const noexcept { return _cancellationTokenSource.stop_requested(); }
    //! The token of the info's own source, not the run's linked token.
    [[nodiscard]] std::stop_token CancellationToken() const noexcept { return _cancellationTokenSource.get_token(); }
    void Cancel() noexcept { _cancellationTokenSource.request_stop(); }

    //! Whether the run's exception collection is empty at this moment.
    [[nodiscard]] bool Success() const { return _parameter->Success(); }
    [[nodiscard]] int ExceptionCount() const { return static_cast<int>(_parameter->Exceptions().size()); }

    //! Stores the progress, then raises OnProgressChanged.
    void AdvanceProgress(const ContentModel::Progress::ProgressState& progress);

private:
    std::stop_source _cancellationTokenSource;
    mutable std::mutex _progressMutex;
    std::optional<ContentModel::Progress::ProgressState> _progress;
    const std::shared_ptr<const SynchronizationSettings> _settings;
    const SynchronizationParameterPtr _parameter;
    std::atomic<bool> _finished{false};
    Common::Threading::TaskCompletionSource<> _finishedSource;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
