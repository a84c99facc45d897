#pragma once

#include "Lumivast.ContentModel/Progress/ISteppedProgressUpdate.h"

#include <cstdint>

namespace Lumivast::ContentModel::Progress {

//! A progress of counted steps; 0 <= completed <= total always holds (a change that would break
//! it is rejected). No steps at all count as complete. Not synchronised.
class SteppedProgressUpdate : public ISteppedProgressUpdate
{
public:
    SteppedProgressUpdate() = default;
    explicit SteppedProgressUpdate(std::int32_t totalStepsCount);
    SteppedProgressUpdate(std::int32_t totalStepsCount, std::int32_t completedStepsCount);

    //! 1 without steps, else completed / total.
    [[nodiscard]] double Completion() const override;
    [[nodiscard]] bool Complete() const override { return _completedStepsCount == _totalStepsCount; }
    //! True completes every step; false is an ArgumentException.
    void SetComplete(bool complete);

    [[nodiscard]] std::int32_t TotalStepsCount() const override { return _totalStepsCount; }
    //! ArgumentOutOfRangeException("TotalStepsCount") below 0 or below the completed count.
    void SetTotalStepsCount(std::int32_t totalStepsCount);
    [[nodiscard]] std::int32_t CompletedStepsCount() const override { return _completedStepsCount; }
    //! ArgumentOutOfRangeException("CompletedStepsCount") below 0 or above the total.
    void SetCompletedStepsCount(std::int32_t completedStepsCount);

private:
    std::int32_t _totalStepsCount = 0;
    std::int32_t _completedStepsCount = 0;
};

} // namespace Lumivast::ContentModel::Progress
