#pragma once

#include "Lumivast.Common/System/DateTimeOffset.h"

#include <exception>
#include <optional>
#include <vector>

namespace Lumivast::EntityModel::Synchronization {

//! The outcome of a synchronisation as a record. The engine's run reports through its
//! SynchronizationInfo instead; nothing in the engine creates one.
class ISynchronizationResult
{
public:
    virtual ~ISynchronizationResult() = default;

    [[nodiscard]] virtual Common::System::DateTimeOffset StartedAt() const = 0;
    [[nodiscard]] virtual Common::System::DateTimeOffset EndedAt() const = 0;
    //! True when there are no failures (none recorded, or an empty list).
    [[nodiscard]] virtual bool OverallSuccess() const = 0;
    //! Absent when the result was made without a failure list.
    [[nodiscard]] virtual const std::optional<std::vector<std::exception_ptr>>& Exceptions() const = 0;
};

} // namespace Lumivast::EntityModel::Synchronization
