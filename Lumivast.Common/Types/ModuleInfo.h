#pragma once

#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.Common/Types/TypeBuilder.h"
#include "Lumivast.Common/Types/TypeInfo.h"

#include <QString>

#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Lumivast::Common::Types {

//! One module of the application ("assembly"): a name and the types it registers, in
//! registration order (its definition order). Modules are made by `TypeRegistry::AddModule`;
//! each library fills its own in one `RegisterTypes(TypeRegistry&)` function, called by the
//! composition root at start-up, so nothing depends on static initialisers. Fill before use.
class ModuleInfo
{
public:
    //! Only a registry makes modules.
    class Key
    {
        friend class TypeRegistry;
        Key() = default;
    };

    ModuleInfo(Key, TypeRegistry& registry, QString name);
    ModuleInfo(const ModuleInfo&) = delete;
    ModuleInfo& operator=(const ModuleInfo&) = delete;

    [[nodiscard]] const QString& Name() const noexcept { return _name; }
    //! Modules are never generated at run time here.
    [[nodiscard]] bool IsDynamic() const noexcept { return false; }
    //! The types in registration order.
    [[nodiscard]] std::vector<const TypeInfo*> DefinedTypes() const;
    [[nodiscard]] const TypeRegistry& Registry() const noexcept { return *_registry; }

    //! Registers T in this module and returns the builder to describe it further.
    //! ArgumentException when T is registered already (in any module of the registry).
    template <typename T>
    TypeBuilder<T> Add()
    {
        TypeInfo& info = AddInfo(typeid(T), System::FullTypeName<T>());
        info._isAbstract = std::is_abstract_v<T>;
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            info._isValueType = true;
            info._defaultValue = [] { return std::any(T{}); };
        } else if constexpr (detail::IsOptional<T>::value) {
            info._isValueType = true;
            info._isNullable = true;
        } else if constexpr (std::is_class_v<T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info._constructors.push_back(TypeInfo::ConstructorInfo{
                {}, [](const std::vector<std::any>&) -> std::shared_ptr<void> { return std::make_shared<T>(); }});
        }
        return TypeBuilder<T>(info);
    }

    //! Registers the class template G as a generic type definition named `fullName`
    //! ("Lumivast.Common.Box`1"); it has no constructors.
    template <template <typename...> class G>
    TypeBuilder<GenericDefinitionKey<G>> AddGenericDefinition(QString fullName)
    {
        TypeInfo& info = AddInfo(typeid(GenericDefinitionKey<G>), std::move(fullName));
        info._isGenericTypeDefinition = true;
        return TypeBuilder<GenericDefinitionKey<G>>(info);
    }

private:
    TypeInfo& AddInfo(std::type_index type, QString fullName);

    TypeRegistry* _registry;
    QString _name;
    std::vector<std::unique_ptr<TypeInfo>> _types;
};

} // namespace Lumivast::Common::Types
