#pragma once

#include "Lumivast.ContentModel/Progress/ICompletableProgressUpdate.h"
#include "Lumivast.ContentModel/Progress/IProgress.h"

#include <memory>

namespace Lumivast::ContentModel::Progress {
class AggregatedProgressUpdate;
}

namespace Lumivast::ContentModel::Progress::Internal {

//! One weighted input of an aggregate: it keeps the latest update reported into it and has the
//! aggregate recompute. It holds the aggregate weakly, so a sink kept longer than its aggregate
//! only stores what it gets.
class AggregatedProgressFeeder
    : public ICompletableProgressUpdate
    , public IProgress<std::shared_ptr<ICompletableProgressUpdate>>
{
public:
    using CompletableUpdate = std::shared_ptr<ICompletableProgressUpdate>;

    //! ArgumentNullException("progressUpdate") without a live aggregate; ArgumentException
    //! "The weight has to be greater than null" for a weight of 0 or less.
    AggregatedProgressFeeder(std::weak_ptr<AggregatedProgressUpdate> progressUpdate, float weight);

    //! The latest update's completion; 0 before the first.
    [[nodiscard]] double Completion() const override;
    //! The latest update's flag; false before the first.
    [[nodiscard]] bool Complete() const override;
    [[nodiscard]] float Weight() const noexcept { return _weight; }

    void Report(const CompletableUpdate& value) override;

private:
    std::weak_ptr<AggregatedProgressUpdate> _progressUpdate;
    CompletableUpdate _latestUpdate;
    float _weight;
};

} // namespace Lumivast::ContentModel::Progress::Internal
