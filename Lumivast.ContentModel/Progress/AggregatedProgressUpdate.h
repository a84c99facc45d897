#pragma once

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.ContentModel/Progress/IAggregatedProgressUpdate.h"
#include "Lumivast.ContentModel/Progress/ICompletableProgressUpdate.h"
#include "Lumivast.ContentModel/Progress/Internal/AggregatedProgressFeeder.h"
#include "Lumivast.ContentModel/Progress/Internal/WrappingProgressFeeder.h"
#include "Lumivast.ContentModel/Progress/ObservableProgress.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Progress {

//! The weighted mean of its inputs' completions (inputs that have not reported count as 0),
//! with one step per input, done when every input is complete. Every report of an input
//! recomputes it and raises `ProgressChanged` on the reporting thread; a failing handler
//! reaches the reporter, the values being recomputed already. Inputs are only ever added.
//! Not synchronised: one reporting flow. Must be held by a std::shared_ptr (its inputs hold it
//! weakly); `AddProgress` on an aggregate that is not is an InvalidOperationException.
class AggregatedProgressUpdate
    : public IAggregatedProgressUpdate
    , public std::enable_shared_from_this<AggregatedProgressUpdate>
{
public:
    AggregatedProgressUpdate() = default;
    AggregatedProgressUpdate(const AggregatedProgressUpdate&) = delete;
    AggregatedProgressUpdate& operator=(const AggregatedProgressUpdate&) = delete;

    [[nodiscard]] ChangedEvent& ProgressChanged() noexcept override { return _progressChanged; }

    [[nodiscard]] Sink AddProgress(float weight) override;
    //! An input that follows `progressReporter` (weakly) with `weight`.
    template <typename T>
        requires std::convertible_to<T, CompletableUpdate>
    [[nodiscard]] Sink AddProgress(std::shared_ptr<ObservableProgress<T>> progressReporter, float weight)
    {
        auto feeder = Internal::WrappingProgressFeeder<T>::Create(Self(), std::move(progressReporter), weight);
        _feeders.push_back(feeder);
        return feeder;
    }

    [[nodiscard]] double Completion() const override { return _completion; }
    [[nodiscard]] bool Complete() const override { return _completedStepsCount == TotalStepsCount(); }
    [[nodiscard]] std::int32_t TotalStepsCount() const override { return static_cast<std::int32_t>(_feeders.size()); }
    [[nodiscard]] std::int32_t CompletedStepsCount() const override { return _completedStepsCount; }

    //! For the inputs: recomputes from all inputs, then raises `ProgressChanged`.
    void Report(const Internal::AggregatedProgressFeeder& feeder);

private:
    [[nodiscard]] std::weak_ptr<AggregatedProgressUpdate> Self();

    ChangedEvent _progressChanged;
    std::vector<std::shared_ptr<Internal::AggregatedProgressFeeder>> _feeders;
    double _completion = 0.0;
    std::int32_t _completedStepsCount = 0;
};

} // namespace Lumivast::ContentModel::Progress
