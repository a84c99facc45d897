#pragma once

#include "Lumivast.ContentModel/Progress/IProgress.h"
#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.ContentModel/Progress/SteppedProgress.h"

#include <memory>

namespace Lumivast::ContentModel::Progress {

//! A sink that reports every value into the current step of a stepped progress, exactly as the
//! parent's `SubProgress` does. It keeps the parent alive.
class SteppedSubProgress : public IProgress<ProgressState>
{
public:
    //! `parent` must be present (ArgumentNullException "parent").
    explicit SteppedSubProgress(std::shared_ptr<SteppedProgress> parent);

    void Report(const ProgressState& value) override;

private:
    const std::shared_ptr<SteppedProgress> _parent;
};

} // namespace Lumivast::ContentModel::Progress
