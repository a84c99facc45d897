/*
 * Keeps a pair of step counters for migration progress, where each setter checks its value before
 * storing it, so a refused value leaves the old count in place.
 */
#include "Lumivast.Common.Sqlite/Schema/SchemaMigrationProgressUpdate.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Sqlite::Schema {

SchemaMigrationProgressUpdate::SchemaMigrationProgressUpdate(std::int32_t totalStepsCount,
                                                             std::int32_t completedStepsCount)
{
    // The total must be set first, because the completed count is checked against it. For (5, 3)
    // in the other order, 3 would be compared with the initial total 0 and refused.
    SetTotalStepsCount(totalStepsCount);
    SetCompletedStepsCount(completedStepsCount);
}

void SchemaMigrationProgressUpdate::SetTotalStepsCount(std::int32_t value)
{
    if (value < 0)
        throw System::ArgumentOutOfRangeException(QStringLiteral("value"),
                                                  QStringLiteral("The total of steps cannot be negative."));
    _totalStepsCount = value;
}

void SchemaMigrationProgressUpdate::SetCompletedStepsCount(std::int32_t value)
{
    if (value < 0 || value > _totalStepsCount)
        throw System::ArgumentOutOfRangeException(
            QStringLiteral("value"), QStringLiteral("The completed steps must lie between 0 and %1.").arg(_totalStepsCount));
    _completedStepsCount = value;
}

SchemaMigrationProgressUpdate& SchemaMigrationProgressUpdate::CompleteStep()
{
    // All steps done already: the range check fails without computing past the largest count.
    if (_completedStepsCount >= _totalStepsCount)
        SetCompletedStepsCount(-1);
    // With 2 of 3 done this stores 3; the next call is refused and the count stays at 3.
    SetCompletedStepsCount(_completedStepsCount + 1);
    return *this;
}

} // namespace Lumivast::Common::Sqlite::Schema
