#pragma once

#include "Lumivast.EntityModel.Synchronization/SynchronizationSemantics.h"

namespace Lumivast::EntityModel::Synchronization::Extensions {

class SynchronizationSemanticsExtensions
{
public:
    SynchronizationSemanticsExtensions() = delete;

    //! True for the meanings of a local change: Insertion, Update and Deletion.
    [[nodiscard]] static constexpr bool IsModified(SynchronizationSemantics semantic) noexcept
    {
        return semantic == SynchronizationSemantics::Insertion || semantic == SynchronizationSemantics::Update
            || semantic == SynchronizationSemantics::Deletion;
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Extensions
