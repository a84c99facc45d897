/*
 * Holds the outcome of a run as two times and an optional list of failures; success is derived
 * from that list rather than stored, so the two cannot disagree.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/ISynchronizationResult.h"

namespace Lumivast::EntityModel::Synchronization::Implementations {

//! An immutable ISynchronizationResult; the failures are copied.
class SynchronizationResult final : public ISynchronizationResult
{
public:
    // The list is taken by value and then moved in, so a caller that passes an lvalue keeps its
    // own list.
    SynchronizationResult(std::optional<std::vector<std::exception_ptr>> exceptions,
                          Common::System::DateTimeOffset startedAt, Common::System::DateTimeOffset endedAt)
        : _startedAt(startedAt)
        , _endedAt(endedAt)
        , _exceptions(std::move(exceptions))
    {
    }

    [[nodiscard]] Common::System::DateTimeOffset StartedAt() const override { return _startedAt; }
    [[nodiscard]] Common::System::DateTimeOffset EndedAt() const override { return _endedAt; }
    // An absent list and an empty one both mean success; a single entry is enough for false.
    [[nodiscard]] bool OverallSuccess() const override { return !_exceptions || _exceptions->empty(); }
    // The reference stays valid only as long as this result lives.
    [[nodiscard]] const std::optional<std::vector<std::exception_ptr>>& Exceptions() const override
    {
        return _exceptions;
    }

private:
    Common::System::DateTimeOffset _startedAt;
    Common::System::DateTimeOffset _endedAt;
    std::optional<std::vector<std::exception_ptr>> _exceptions;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations
