/*
 * Each setter validates before it assigns, so a rejected change leaves both counts as they were.
 * Since each count is checked against the current value of the other, the order of calls matters.
 * Raise the total before the completed count, and lower the completed count before the total.
 */
#include "Lumivast.ContentModel/Progress/SteppedProgressUpdate.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <QString>

namespace Lumivast::ContentModel::Progress {

using Common::System::ArgumentOutOfRangeException;

SteppedProgressUpdate::SteppedProgressUpdate(std::int32_t totalStepsCount)
{
    SetTotalStepsCount(totalStepsCount);
}

SteppedProgressUpdate::SteppedProgressUpdate(std::int32_t totalStepsCount, std::int32_t completedStepsCount)
{
    // The total goes first: with (5, 3), setting 3 completed steps against the default total of 0
    // would throw.
    SetTotalStepsCount(totalStepsCount);
    SetCompletedStepsCount(completedStepsCount);
}

double SteppedProgressUpdate::Completion() const
{
    // Avoids 0 / 0, which would be NaN, and agrees with Complete(), where 0 == 0 is true.
    if (_totalStepsCount == 0)
        return 1.0;
    return static_cast<double>(_completedStepsCount) / static_cast<double>(_totalStepsCount);
}

void SteppedProgressUpdate::SetComplete(bool complete)
{
    if (!complete)
        throw Common::System::ArgumentException(QStringLiteral(
            "Complete can manually only be set to true. Use CompletedStepsCount to set an imcomplete value"));
    // Equal counts satisfy both bounds, so no range check is needed; raising the total later makes
    // the update incomplete again.
    _completedStepsCount = _totalStepsCount;
}

void SteppedProgressUpdate::SetTotalStepsCount(std::int32_t totalStepsCount)
{
    if (totalStepsCount < 0)
        throw ArgumentOutOfRangeException(QStringLiteral("TotalStepsCount"),
                                          QStringLiteral("The count of total steps has to be zero or greater"));
    // With 3 steps completed, a total of 2 is rejected, while 3 is accepted and makes the update
    // complete.
    if (totalStepsCount < _completedStepsCount)
        throw ArgumentOutOfRangeException(
            QStringLiteral("TotalStepsCount"),
            QStringLiteral("The count of total steps has to be greater than or equal to the count of completed steps %1")
                .arg(_completedStepsCount));
    _totalStepsCount = totalStepsCount;
}

void SteppedProgressUpdate::SetCompletedStepsCount(std::int32_t completedStepsCount)
{
    if (completedStepsCount < 0)
        throw ArgumentOutOfRangeException(QStringLiteral("CompletedStepsCount"),
                                          QStringLiteral("The count of completed steps has to be zero or greater"));
    if (completedStepsCount > _totalStepsCount)
        throw ArgumentOutOfRangeException(
            QStringLiteral("CompletedStepsCount"),
            QStringLiteral("Can't complete more steps (%1) than the total steps count of %2")
                .arg(completedStepsCount)
                .arg(_totalStepsCount));
    _completedStepsCount = completedStepsCount;
}

} // namespace Lumivast::ContentModel::Progress
