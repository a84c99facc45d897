/*
 * Answers queries over registered modules and types: which modules aren't system ones, which types
 * can be created for a base, and how a type relates to a generic definition. A list from
 * CollectLoadedAssemblies can be handed to GetCreatableTypesAssignableTo. The TypeInfo pointers
 * returned are owned by their modules, so they must not outlive them.
 */
#include "Lumivast.Common/Types/ReflectionMagic.h"

#include "Lumivast.Common/SimpleContracts.h"

namespace Lumivast::Common::Types {

ReflectionMagic::Assemblies ReflectionMagic::CollectLoadedAssemblies(const TypeRegistry& registry,
                                                                     const AssemblyFilter& filter)
{
    Assemblies modules = registry.Modules();
    // Calling an empty std::function would throw, so this case leaves before the filter is used.
    if (!filter)
        return modules;
    std::erase_if(modules, [&](const ModuleInfo* module) { return !filter(*module); });
    return modules;
}

ReflectionMagic::Assemblies ReflectionMagic::CollectLoadedAssemblies(const TypeRegistry& registry)
{
    return CollectLoadedAssemblies(registry, [](const ModuleInfo& module) {
        return !IsDynamicAssembly(module) && !IsKnownSystemAssembly(module);
    });
}

bool ReflectionMagic::IsDynamicOrKnownSystemAssembly(const ModuleInfo& assembly)
{
    return IsDynamicAssembly(assembly) || IsKnownSystemAssembly(assembly);
}

bool ReflectionMagic::IsKnownSystemAssembly(const ModuleInfo& assembly)
{
    const QString& name = assembly.Name();
    // The prefixes end in a dot: "Qt6.Widgets" matches here, "Qt6Core" only through the exact
    // names below, and "Qt6Gui" through neither.
    for (const QString& prefix : KnownSystemAssemblyNamespaces) {
        if (name.startsWith(prefix, Qt::CaseSensitive))
            return true;
    }
    return KnownSystemAssemblyNames.contains(name, Qt::CaseSensitive);
}

std::vector<const TypeInfo*> ReflectionMagic::GetCreatableTypesAssignableTo(std::type_index assignableType,
                                                                            const Assemblies& assemblies)
{
    std::vector<const TypeInfo*> types;
    for (const ModuleInfo* assembly : assemblies) {
        if (!assembly)
            throw System::ArgumentNullException(QStringLiteral("assemblies"));
        for (const TypeInfo* type : assembly->DefinedTypes()) {
            // ModuleInfo::Add records at most a default constructor, so a class without one is
            // skipped here unless a constructor was added to its record.
            if (type->IsAssignableTo(assignableType) && !type->IsAbstract() && !type->IsInterface()
                && !type->DeclaredConstructors().empty())
                types.push_back(type);
        }
    }
    return types;
}

bool ReflectionMagic::IsSubclassOfGenericType(const TypeInfo* subclass, const TypeInfo* genericType)
{
    const TypeInfo* constructedBase = nullptr;
    return TryFindConstructedGenericTypeForType(subclass, genericType, constructedBase);
}

bool ReflectionMagic::TryFindConstructedGenericTypeForType(const TypeInfo* interest, const TypeInfo* generic,
                                                           const TypeInfo*& constructedBase)
{
    SimpleContracts::RequiresNotNull(interest, QStringLiteral("interest"));
    SimpleContracts::RequiresNotNull(generic, QStringLiteral("generic"));
    SimpleContracts::Requires(generic->IsGenericTypeDefinition(),
                              QStringLiteral("Value given for generic isn't a generic type definition."));
    // A constructed type settles the answer alone. constructedBase is set even when the
    // definitions differ and the result is false, so callers must test the return value, not the
    // pointer.
    if (interest->IsConstructedGenericType()) {
        constructedBase = interest;
        return interest->GenericTypeDefinition() == generic;
    }
    // Climbs from the direct base upwards, so the nearest match wins.
    for (const TypeInfo* base = interest->BaseType(); base; base = base->BaseType()) {
        if (base->IsConstructedGenericType() && base->GenericTypeDefinition() == generic) {
            constructedBase = base;
            return true;
        }
    }
    constructedBase = nullptr;
    return false;
}

std::any ReflectionMagic::CreateDefault(const TypeInfo* type)
{
    // An int yields an any holding 0, but std::optional<int> leaves here, since ModuleInfo::Add
    // gives optionals no default-value function.
    if (!type || !type->IsValueType() || type->IsNullable())
        return {};
    return type->CreateDefault();
}

} // namespace Lumivast::Common::Types
