/*
 * Folds a step count and optional child states into one fraction by recursing through the
 * children, each clamped to [0, 1] before its parent adds it.
 */
#include "Lumivast.ContentModel/Progress/ProgressState.h"

#include "Lumivast.Common/Extensions/ComparableExtensions.h"

#include <utility>

namespace Lumivast::ContentModel::Progress {

ProgressState::ProgressState(std::int32_t currentStep, std::int32_t totalSteps) noexcept
    : _currentStep(currentStep)
    , _totalSteps(totalSteps)
{
}

ProgressState::ProgressState(std::int32_t currentStep, std::int32_t totalSteps, Child subProgress)
    : _currentStep(currentStep)
    , _totalSteps(totalSteps)
    , _subProgress(std::make_shared<const ChildList>(ChildList{std::move(subProgress)}))
{
}

ProgressState::ProgressState(std::int32_t currentStep, std::int32_t totalSteps,
                             std::shared_ptr<const ChildList> subProgress) noexcept
    : _currentStep(currentStep)
    , _totalSteps(totalSteps)
    , _subProgress(std::move(subProgress))
{
}

double ProgressState::Progress() const noexcept
{
    // Dividing as doubles keeps a total of 0 from trapping: 0 of 0 gives NaN and ends as 0, while
    // 2 of 0 gives infinity and is clamped to 1.
    const auto total = static_cast<double>(_totalSteps);
    double fraction = static_cast<double>(_currentStep) / total;
    if (_subProgress) {
        double sum = 0.0;
        for (const Child& child : *_subProgress) {
            if (child)
                sum += child->Progress();
        }
        // Step 1 of 4 with one child at 0.5 gives 0.25 + 0.5 / 4 = 0.375.
        fraction += sum / total;
    }
    // NaN sorts below every number, so a fraction that is not a number gives 0.
    return Common::Extensions::ComparableExtensions::InRange(fraction, 0.0, 1.0);
}

} // namespace Lumivast::ContentModel::Progress
