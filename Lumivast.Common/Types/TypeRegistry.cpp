/*
 * Keeps an owning list of modules, scanned linearly by name, and a hash index from type to
 * description. The index holds plain pointers, so a description must stay at its address for as
 * long as it can be looked up.
 */
#include "Lumivast.Common/Types/TypeRegistry.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Types {

TypeRegistry::~TypeRegistry() = default;

ModuleInfo& TypeRegistry::AddModule(QString name)
{
    if (name.isNull())
        throw System::ArgumentNullException(QStringLiteral("name"));
    if (FindModule(name))
        throw System::ArgumentException(QStringLiteral("A module named %1 is already registered").arg(name),
                                        QStringLiteral("name"));
    // Each module is allocated on its own, so the returned reference stays valid when later calls
    // make the vector grow.
    _modules.push_back(std::make_unique<ModuleInfo>(ModuleInfo::Key(), *this, std::move(name)));
    return *_modules.back();
}

const ModuleInfo* TypeRegistry::FindModule(const QString& name) const
{
    for (const auto& module : _modules) {
        if (module->Name() == name)
            return module.get();
    }
    return nullptr;
}

std::vector<const ModuleInfo*> TypeRegistry::Modules() const
{
    std::vector<const ModuleInfo*> modules;
    modules.reserve(_modules.size());
    for (const auto& module : _modules)
        modules.push_back(module.get());
    return modules;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const
{
    const auto found = _types.find(type);
    return found == _types.end() ? nullptr : found->second;
}

void TypeRegistry::ThrowNotRegistered(const QString& typeName)
{
    throw System::ArgumentException(QStringLiteral("The type %1 is not registered").arg(typeName), QStringLiteral("type"));
}

void TypeRegistry::Index(const TypeInfo& info)
{
    // An existing entry is left alone by emplace, so the first description indexed for a type
    // remains the one Find returns.
    _types.emplace(info.Type(), &info);
}

} // namespace Lumivast::Common::Types
