/*
 * Adds total and completed step counts to the completion fraction and done flag that readers get
 * from the base interface.
 */
#pragma once

#include "Lumivast.ContentModel/Progress/ICompletableProgressUpdate.h"

#include <cstdint>

namespace Lumivast::ContentModel::Progress {

//! A progress value that counts steps.
class ISteppedProgressUpdate : public ICompletableProgressUpdate
{
public:
    [[nodiscard]] virtual std::int32_t TotalStepsCount() const = 0;
    [[nodiscard]] virtual std::int32_t CompletedStepsCount() const = 0;
};

} // namespace Lumivast::ContentModel::Progress
