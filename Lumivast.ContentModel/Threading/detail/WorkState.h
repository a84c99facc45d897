#pragma once

#include "Lumivast.ContentModel/Progress/ProgressState.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace Lumivast::ContentModel::Threading::detail {

//! One snapshot of a task-list worker: the elements it has finished and the state of the element
//! in work (null between elements).
struct WorkState
{
    WorkState(std::int32_t completed,
              std::shared_ptr<const Progress::ProgressState> stepState) noexcept
        : StepState(std::move(stepState))
        , Completed(completed)
    {
    }

    std::shared_ptr<const Progress::ProgressState> StepState;
    std::int32_t Completed;
};

} // namespace Lumivast::ContentModel::Threading::detail
