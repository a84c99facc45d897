#pragma once

#include "Lumivast.ContentModel/Progress/IProgress.h"
#include "Lumivast.ContentModel/Progress/ProgressState.h"

#include <cstdint>
#include <memory>

namespace Lumivast::ContentModel::Progress {

//! Walks an operation through a fixed number of steps and reports each position to a sink:
//! `Start` reports (0 of n), each `Next` one step further, `SubProgress` the current step with the
//! state of the inner work as its child. Not synchronised: one logical flow drives it.
class SteppedProgress
{
public:
    //! `totalSteps` must be above 0 (the plain Requires failure), `progress` present (NotNull).
    SteppedProgress(std::int32_t totalSteps, std::shared_ptr<IProgress<ProgressState>> progress);

    //! Reports (0 of n) without touching the count of completed steps.
    void Start();
    //! Completes one step and reports it; at most n times ("Next called too often!").
    void Next();
    //! Reports the current step with `subProgress` as its one child.
    void SubProgress(const ProgressState& subProgress);

private:
    const std::int32_t _totalSteps;
    const std::shared_ptr<IProgress<ProgressState>> _progress;
    std::int32_t _step = 0;
};

} // namespace Lumivast::ContentModel::Progress
