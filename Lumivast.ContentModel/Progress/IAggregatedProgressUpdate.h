#pragma once

#include "Lumivast.Common/System/Event.h"
#include "Lumivast.ContentModel/Progress/ICompletableProgressUpdate.h"
#include "Lumivast.ContentModel/Progress/IProgress.h"
#include "Lumivast.ContentModel/Progress/ISteppedProgressUpdate.h"

#include <memory>

namespace Lumivast::ContentModel::Progress {

//! One completion made of several weighted inputs; it tells `ProgressChanged` (sender and
//! argument: the aggregate) whenever an input reports. Each input is one step.
class IAggregatedProgressUpdate : public ISteppedProgressUpdate
{
public:
    using CompletableUpdate = std::shared_ptr<ICompletableProgressUpdate>;
    using Sink = std::shared_ptr<IProgress<CompletableUpdate>>;
    using ChangedEvent = Common::System::Event<const IAggregatedProgressUpdate&, const IAggregatedProgressUpdate&>;

    //! Subscribing and unsubscribing are safe from any thread.
    [[nodiscard]] virtual ChangedEvent& ProgressChanged() noexcept = 0;
    //! A new input of `weight` (greater than 0); what is reported into it counts with that weight.
    [[nodiscard]] virtual Sink AddProgress(float weight) = 0;
};

} // namespace Lumivast::ContentModel::Progress
