/*
 * Translates between the stored type name and the C++ type, with the registry as the way back from
 * name to type.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/LastRepairSync.h"

#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/SyncTypeRegistry.h"

#include "Lumivast.Common/System/TypeName.h"

namespace Lumivast::EntityModel::Synchronization::Models::Synchronization {

std::optional<std::type_index> LastRepairSync::SyncType() const
{
    // A cleared name needs no lookup. A type must have been registered before its name resolves.
    if (TypeName.isNull())
        return std::nullopt;
    return SyncTypeRegistry::Resolve(TypeName);
}

void LastRepairSync::SetSyncType(const std::type_info* type)
{
    TypeName = type ? Common::System::FullTypeName(*type) : QString();
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Synchronization
