#pragma once

#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.Common/Types/ModuleInfo.h"
#include "Lumivast.Common/Types/TypeInfo.h"

#include <QString>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Lumivast::Common::Types {

//! The types of the application that run-time discovery can find: modules in registration
//! order, each with its types. It stands in for enumerating the loaded modules, which C++
//! cannot do. Filled once at start-up by each library's `RegisterTypes(TypeRegistry&)`; after
//! that only read, and then safe from any thread. Not copyable: type descriptions point into it.
class TypeRegistry
{
public:
    TypeRegistry() = default;
    ~TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    //! A new, empty module. ArgumentNullException("name") for a null name, ArgumentException
    //! when a module of that name exists.
    ModuleInfo& AddModule(QString name);
    //! The module of that name, or null.
    [[nodiscard]] const ModuleInfo* FindModule(const QString& name) const;
    //! The modules in registration order.
    [[nodiscard]] std::vector<const ModuleInfo*> Modules() const;

    //! The description of a registered type, or null.
    [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
    template <typename T>
    [[nodiscard]] const TypeInfo* Find() const
    {
        return Find(typeid(T));
    }
    //! The description of T; ArgumentException when T is not registered.
    template <typename T>
    [[nodiscard]] const TypeInfo& Get() const
    {
        if (const TypeInfo* info = Find<T>())
            return *info;
        ThrowNotRegistered(System::FullTypeName<T>());
    }
    //! The description of the class template G as a generic type definition, or null.
    template <template <typename...> class G>
    [[nodiscard]] const TypeInfo* FindGenericDefinition() const
    {
        return Find(typeid(GenericDefinitionKey<G>));
    }

private:
    friend class ModuleInfo;
    void Index(const TypeInfo& info);
    [[noreturn]] static void ThrowNotRegistered(const QString& typeName);

    std::vector<std::unique_ptr<ModuleInfo>> _modules;
    std::unordered_map<std::type_index, const TypeInfo*> _types;
};

} // namespace Lumivast::Common::Types
