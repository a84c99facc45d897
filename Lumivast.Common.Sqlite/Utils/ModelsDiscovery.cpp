/*
 * Filters a module's types by their table attribute and collects the record each attribute
 * supplies, so that callers get record descriptions instead of types.
 */
#include "Lumivast.Common.Sqlite/Utils/ModelsDiscovery.h"

#include "Lumivast.Common.Sqlite/Database/TableAttribute.h"
#include "Lumivast.Common/Extensions/TypeExtension.h"

namespace Lumivast::Common::Sqlite::Utils {

bool ModelsDiscovery::HasTableAttribute(const Types::TypeInfo& type)
{
    return Extensions::TypeExtension::FindAtrribute<Database::TableAttribute>(type) != nullptr;
}

std::vector<Database::RecordType> ModelsDiscovery::Discover(const Types::ModuleInfo& referenceAssembly)
{
    std::vector<Database::RecordType> records;
    for (const Types::TypeInfo* type : referenceAssembly.DefinedTypes()) {
        // The attribute is looked up once and used directly, as its record is needed too; types
        // without one are skipped.
        if (auto table = Extensions::TypeExtension::FindAtrribute<Database::TableAttribute>(*type))
            records.push_back(table->Record());
    }
    return records;
}

} // namespace Lumivast::Common::Sqlite::Utils
