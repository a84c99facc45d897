#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumivast::ContentModel::Progress {

//! How far an operation has come: step `CurrentStep` of `TotalSteps`, optionally with the states
//! of the work inside the current step as children. Immutable, so states may be shared between
//! threads and kept by consumers; copies share their child list.
class ProgressState
{
public:
    using Child = std::shared_ptr<const ProgressState>;
    //! The children; null entries stand for absent children.
    using ChildList = std::vector<Child>;

    //! No argument is validated: odd states fold into a clamped fraction.
    ProgressState(std::int32_t currentStep, std::int32_t totalSteps) noexcept;
    //! A state with a list holding just `subProgress`, also when it is null.
    ProgressState(std::int32_t currentStep, std::int32_t totalSteps, Child subProgress);
    //! A state over `subProgress` itself (not a copy); a null list means no children.
    ProgressState(std::int32_t currentStep, std::int32_t totalSteps,
                  std::shared_ptr<const ChildList> subProgress) noexcept;

    [[nodiscard]] std::int32_t TotalSteps() const noexcept { return _totalSteps; }
    [[nodiscard]] std::int32_t CurrentStep() const noexcept { return _currentStep; }

    //! The fraction of the whole tree in [0, 1]: CurrentStep / TotalSteps plus the sum of the
    //! present children's fractions / TotalSteps, clamped; a result that is not a number gives 0.
    //! Computed on every call.
    [[nodiscard]] double Progress() const noexcept;

private:
    std::int32_t _currentStep;
    std::int32_t _totalSteps;
    std::shared_ptr<const ChildList> _subProgress;
};

} // namespace Lumivast::ContentModel::Progress
