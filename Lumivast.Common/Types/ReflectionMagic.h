#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/Types/ModuleInfo.h"
#include "Lumivast.Common/Types/TypeInfo.h"
#include "Lumivast.Common/Types/TypeRegistry.h"

#include <QStringList>

#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace Lumivast::Common::Types {

//! Run-time type discovery over a TypeRegistry: the types of some modules that carry an
//! attribute, the creatable types that can stand in for a type, constructed generic bases, and
//! default values. Sequences are returned as lists, in module order and then registration order;
//! each call walks the modules again. Stateless; safe from any thread over a filled registry.
class ReflectionMagic
{
public:
    using TypeFilter = std::function<bool(const TypeInfo&)>;
    using AssemblyFilter = std::function<bool(const ModuleInfo&)>;
    using Assemblies = std::vector<const ModuleInfo*>;

    ReflectionMagic() = delete;

    //! Name prefixes of the modules of the platform's own libraries (ordinal comparison).
    static inline const QStringList KnownSystemAssemblyNamespaces = {
        QStringLiteral("Qt6."), QStringLiteral("std."), QStringLiteral("boost.")};
    //! Exact names of platform modules (ordinal comparison).
    static inline const QStringList KnownSystemAssemblyNames = {
        QStringLiteral("System"), QStringLiteral("Qt6Core"), QStringLiteral("libstdc++")};

    //! One new instance of each class of T's module that is a strict subclass of T and not
    //! abstract, made through its constructor that takes exactly `constructorArgs`, in
    //! registration order. ArgumentException when T is not registered; a subclass without such
    //! a constructor fails with MissingMethodException, and a failing constructor passes through.
    template <typename T>
    [[nodiscard]] static std::vector<std::shared_ptr<T>> GetEnumerableOfType(const TypeRegistry& registry,
                                                                             const std::vector<std::any>& constructorArgs)
    {
        const TypeInfo& baseType = registry.Get<T>();
        std::vector<std::shared_ptr<T>> instances;
        for (const TypeInfo* type : baseType.Module().DefinedTypes()) {
            if (type->IsClass() && !type->IsAbstract() && type->IsSubclassOf(baseType))
                instances.push_back(type->CreateInstanceAs<T>(constructorArgs));
        }
        return instances;
    }

    //! The types that GetTypeInfosForTypesWith finds, as the C++ types they describe.
    template <typename TAttribute>
    [[nodiscard]] static std::vector<std::type_index> GetTypesWith(const Assemblies& assemblies, bool inherit,
                                                                   const TypeFilter& filter = {})
    {
        std::vector<std::type_index> types;
        for (const TypeInfo* info : GetTypeInfosForTypesWith<TAttribute>(assemblies, inherit, filter))
            types.push_back(info->Type());
        return types;
    }

    //! The types of the modules, in module order and then registration order, that carry an
    //! attribute of kind TAttribute (or a derived kind; with `inherit` also through their base
    //! classes) and that `filter` accepts (all when it is empty). The filter sees only types that
    //! carry the attribute. Nothing is sorted or made unique. ArgumentNullException
    //! ("assemblies") for a null module.
    template <typename TAttribute>
    [[nodiscard]] static std::vector<const TypeInfo*>
    GetTypeInfosForTypesWith(const Assemblies& assemblies, bool inherit, const TypeFilter& filter = {})
    {
        for (const ModuleInfo* assembly : assemblies) {
            if (!assembly)
                throw System::ArgumentNullException(QStringLiteral("assemblies"));
        }
        std::vector<const TypeInfo*> found;
        for (const ModuleInfo* assembly : assemblies) {
            for (const TypeInfo* type : assembly->DefinedTypes()) {
                if (type->IsDefined<TAttribute>(inherit) && (!filter || filter(*type)))
                    found.push_back(type);
            }
        }
        return found;
    }

    //! The modules of the registry in registration order that `filter` accepts (all when empty).
    [[nodiscard]] static Assemblies CollectLoadedAssemblies(const TypeRegistry& registry, const AssemblyFilter& filter);
    //! The modules that are neither dynamic nor known system modules.
    [[nodiscard]] static Assemblies CollectLoadedAssemblies(const TypeRegistry& registry);

    [[nodiscard]] static bool IsDynamicOrKnownSystemAssembly(const ModuleInfo& assembly);
    [[nodiscard]] static bool IsDynamicAssembly(const ModuleInfo& assembly) noexcept { return assembly.IsDynamic(); }
    //! The name begins with one of KnownSystemAssemblyNamespaces or equals one of
    //! KnownSystemAssemblyNames.
    [[nodiscard]] static bool IsKnownSystemAssembly(const ModuleInfo& assembly);

    template <typename T>
    [[nodiscard]] static std::vector<const TypeInfo*> GetCreatableTypesAssignableTo(const Assemblies& assemblies)
    {
        return GetCreatableTypesAssignableTo(typeid(T), assemblies);
    }
    //! The types of the modules, in order, that can be assigned as `assignableType` (the type
    //! itself, subclasses, implementers), are neither abstract nor interfaces, and have at least
    //! one constructor.
    [[nodiscard]] static std::vector<const TypeInfo*> GetCreatableTypesAssignableTo(std::type_index assignableType,
                                                                                     const Assemblies& assemblies);

    //! TryFindConstructedGenericTypeForType without the found type.
    [[nodiscard]] static bool IsSubclassOfGenericType(const TypeInfo* subclass, const TypeInfo* genericType);
    //! Whether `interest` is, or derives from, a constructed type of the generic definition
    //! `generic`; `constructedBase` is then that type (or `interest` itself when it is a
    //! constructed generic type, whose bases are not examined), else null.
    //! ArgumentNullException("interest") / ("generic"); Exception "Value given for generic isn't
    //! a generic type definition." when `generic` is none.
    [[nodiscard]] static bool TryFindConstructedGenericTypeForType(const TypeInfo* interest, const TypeInfo* generic,
                                                                   const TypeInfo*& constructedBase);

    //! The default value of a value type that may not be empty; an empty std::any for a null
    //! type, a class, an interface or a nullable value type.
    [[nodiscard]] static std::any CreateDefault(const TypeInfo* type);
};

} // namespace Lumivast::Common::Types
