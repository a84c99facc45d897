#pragma once

#include <cstdint>

namespace Lumivast::Common::Sqlite::Schema {

//! How far a migration has come: steps done of all steps. A migration reports one object again
//! and again as it completes steps, so a sink that keeps it sees it change.
class SchemaMigrationProgressUpdate
{
public:
    //! ArgumentOutOfRangeException for a negative total or a completed count outside 0..total.
    SchemaMigrationProgressUpdate(std::int32_t totalStepsCount, std::int32_t completedStepsCount);

    [[nodiscard]] std::int32_t TotalStepsCount() const noexcept { return _totalStepsCount; }
    //! ArgumentOutOfRangeException("value") for a negative count.
    void SetTotalStepsCount(std::int32_t value);
    [[nodiscard]] std::int32_t CompletedStepsCount() const noexcept { return _completedStepsCount; }
    //! ArgumentOutOfRangeException("value") below 0 or above TotalStepsCount.
    void SetCompletedStepsCount(std::int32_t value);

    //! One more step done (with the range check above); this same object.
    SchemaMigrationProgressUpdate& CompleteStep();

private:
    std::int32_t _totalStepsCount = 0;
    std::int32_t _completedStepsCount = 0;
};

} // namespace Lumivast::Common::Sqlite::Schema
