#pragma once

#include "Lumivast.ContentModel/Progress/ICompletableProgressUpdate.h"

#include <memory>

namespace Lumivast::ContentModel::Progress {

//! A completion fraction with a completed flag. Values outside the bounds are rejected; values
//! inside are kept clamped into [0, 1]. It counts as complete within `CompletionTolerance` of 1.
//! Not synchronised.
class CompletableProgressUpdate : public ICompletableProgressUpdate
{
public:
    static constexpr double DefaultLowerCompletionBounds = 0.0;
    static constexpr double DefaultUpperCompletionBounds = 1.0;

    //! One shared instance at completion 1.
    [[nodiscard]] static const std::shared_ptr<CompletableProgressUpdate>& CompletedProgress();

    CompletableProgressUpdate() = default;
    explicit CompletableProgressUpdate(double completion);

    [[nodiscard]] virtual double LowerCompletionBounds() const { return DefaultLowerCompletionBounds; }
    [[nodiscard]] virtual double UpperCompletionBounds() const { return DefaultUpperCompletionBounds; }
    [[nodiscard]] virtual double CompletionTolerance() const { return 0.0001; }

    [[nodiscard]] double Completion() const override { return _completion; }
    //! ArgumentOutOfRangeException("Completion") "The completion value {0} is not in the valid
    //! range of [{1}, {2}]" outside the bounds.
    virtual void SetCompletion(double completion);

    [[nodiscard]] bool Complete() const override;
    //! Sets the completion to 1 (true) or 0 (false).
    void SetComplete(bool complete);

private:
    double _completion = 0.0;
};

} // namespace Lumivast::ContentModel::Progress
