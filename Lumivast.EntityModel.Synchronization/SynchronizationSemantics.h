#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization {

//! What a row state means to the engine. `Retrieval` belongs to no status of the engine.
enum class SynchronizationSemantics : std::int32_t
{
    Unmodified = 0,
    Retrieval = 1,
    Insertion = 2,
    Update = 3,
    Deletion = 4,
};
BOOST_DESCRIBE_ENUM(SynchronizationSemantics, Unmodified, Retrieval, Insertion, Update, Deletion)

//! The enumerator's name ("Deletion"), as messages print it.
[[nodiscard]] inline const char* SynchronizationSemanticsName(SynchronizationSemantics semantic) noexcept
{
    switch (semantic) {
    case SynchronizationSemantics::Unmodified:
        return "Unmodified";
    case SynchronizationSemantics::Retrieval:
        return "Retrieval";
    case SynchronizationSemantics::Insertion:
        return "Insertion";
    case SynchronizationSemantics::Update:
        return "Update";
    case SynchronizationSemantics::Deletion:
        return "Deletion";
    }
    return "Unknown";
}

} // namespace Lumivast::EntityModel::Synchronization
