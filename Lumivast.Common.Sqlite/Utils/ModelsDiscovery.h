#pragma once

#include "Lumivast.Common.Sqlite/Database/RecordType.h"
#include "Lumivast.Common/Types/ModuleInfo.h"
#include "Lumivast.Common/Types/TypeInfo.h"

#include <vector>

namespace Lumivast::Common::Sqlite::Utils {

//! Finds the record types of a module: the registered types that carry a TableAttribute.
class ModelsDiscovery
{
public:
    ModelsDiscovery() = delete;

    [[nodiscard]] static bool HasTableAttribute(const Types::TypeInfo& type);
    //! The record types of the module's types with a table annotation, in registration order.
    [[nodiscard]] static std::vector<Database::RecordType> Discover(const Types::ModuleInfo& referenceAssembly);
};

} // namespace Lumivast::Common::Sqlite::Utils
