/*
 * Keeps the count of completed steps and wraps it in a fresh ProgressState for each report; only
 * Next() moves the count.
 */
#include "Lumivast.ContentModel/Progress/SteppedProgress.h"

#include "Lumivast.Common/SimpleContracts.h"

#include <utility>

namespace Lumivast::ContentModel::Progress {

using Common::SimpleContracts;

namespace {

std::int32_t CheckedTotal(std::int32_t totalSteps)
{
    SimpleContracts::Requires(totalSteps > 0);
    return totalSteps;
}

} // namespace

SteppedProgress::SteppedProgress(std::int32_t totalSteps,
                                 std::shared_ptr<IProgress<ProgressState>> progress)
    : _totalSteps(CheckedTotal(totalSteps))
    , _progress(SimpleContracts::NotNull(std::move(progress)))
{
}

void SteppedProgress::Start()
{
    _progress->Report(ProgressState(0, _totalSteps));
}

void SteppedProgress::Next()
{
    SimpleContracts::Requires(_step < _totalSteps, QStringLiteral("Next called too often!"));
    // Counted before reporting, so a sink that throws leaves the step completed.
    ++_step;
    _progress->Report(ProgressState(_step, _totalSteps));
}

void SteppedProgress::SubProgress(const ProgressState& subProgress)
{
    // The copy lets the sink keep the child after the caller's state is gone. After one Next() of
    // 4, a child at 0.5 reads as 0.375.
    _progress->Report(
        ProgressState(_step, _totalSteps, std::make_shared<const ProgressState>(subProgress)));
}

} // namespace Lumivast::ContentModel::Progress
