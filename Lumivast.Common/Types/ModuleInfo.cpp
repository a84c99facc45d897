/*
 * Creates and owns the type records of one module and enters each into the shared registry, which
 * finds duplicates across modules.
 */
#include "Lumivast.Common/Types/ModuleInfo.h"

#include "Lumivast.Common/Types/TypeRegistry.h"

namespace Lumivast::Common::Types {

ModuleInfo::ModuleInfo(Key, TypeRegistry& registry, QString name)
    : _registry(&registry)
    , _name(std::move(name))
{
}

std::vector<const TypeInfo*> ModuleInfo::DefinedTypes() const
{
    std::vector<const TypeInfo*> types;
    types.reserve(_types.size());
    for (const auto& type : _types)
        types.push_back(type.get());
    return types;
}

// The duplicate check comes before any change, so a rejected type leaves the module as it was.
TypeInfo& ModuleInfo::AddInfo(std::type_index type, QString fullName)
{
    if (_registry->Find(type))
        throw System::ArgumentException(QStringLiteral("The type %1 is already registered").arg(fullName),
                                        QStringLiteral("type"));
    auto info = std::make_unique<TypeInfo>(TypeInfo::Key(), *this, type, std::move(fullName));
    // Stays valid when _types grows, because only the owning pointers move.
    TypeInfo& added = *info;
    _types.push_back(std::move(info));
    _registry->Index(added);
    return added;
}

} // namespace Lumivast::Common::Types
