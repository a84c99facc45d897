#pragma once

#include "Lumivast.Common/Attributes/Attribute.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace Lumivast::Common::Types {

class ModuleInfo;
class TypeRegistry;
template <typename T>
class TypeBuilder;

//! Stands for a class template as a type of its own, so a generic type definition (`Foo<>`)
//! can be registered and compared: `GenericDefinitionKey<Foo>`.
template <template <typename...> class G>
struct GenericDefinitionKey
{
};

//! The description of one registered type: its names, its module, its base and interfaces, its
//! kind (class, interface, value type, generic definition or constructed generic type), its
//! attributes and the constructors through which instances are made. Instances are handed out
//! as std::shared_ptr<void> to the registered type and converted to a base or interface with
//! `Cast`, which follows the registered bases and interfaces.
//!
//! Built through the module's `Add`, immutable afterwards; safe to read from any thread once the
//! registry is filled. Bases and interfaces are looked up in the registry when asked for, so the
//! order of registration does not matter; one that is not registered ends the walk there.
class TypeInfo
{
public:
    //! A constructor: the types of its arguments and the call that makes an instance.
    struct ConstructorInfo
    {
        std::vector<std::type_index> ParameterTypes;
        std::function<std::shared_ptr<void>(const std::vector<std::any>&)> Invoke;
    };

    //! Only a module makes type descriptions.
    class Key
    {
        friend class ModuleInfo;
        Key() = default;
    };

    TypeInfo(Key, const ModuleInfo& module, std::type_index type, QString fullName);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    [[nodiscard]] std::type_index Type() const noexcept { return _type; }
    //! The dotted full name ("Lumivast.Common.Sqlite.Schema.PartialMigrator").
    [[nodiscard]] const QString& FullName() const noexcept { return _fullName; }
    //! The name without its namespace.
    [[nodiscard]] QString Name() const;
    //! The namespace: the full name before its last "." outside template arguments; empty for a
    //! type in the global namespace.
    [[nodiscard]] const QString& Namespace() const noexcept { return _namespace; }
    [[nodiscard]] const ModuleInfo& Module() const noexcept { return *_module; }

    //! The registered base class, or null.
    [[nodiscard]] const TypeInfo* BaseType() const;
    //! The registered interfaces the type declares it implements, in declaration order.
    [[nodiscard]] std::vector<const TypeInfo*> Interfaces() const;

    [[nodiscard]] bool IsAbstract() const noexcept { return _isAbstract; }
    [[nodiscard]] bool IsInterface() const noexcept { return _isInterface; }
    [[nodiscard]] bool IsClass() const noexcept { return !_isValueType && !_isInterface; }
    [[nodiscard]] bool IsValueType() const noexcept { return _isValueType; }
    //! A value type that may hold no value (std::optional).
    [[nodiscard]] bool IsNullable() const noexcept { return _isNullable; }
    [[nodiscard]] bool IsGenericTypeDefinition() const noexcept { return _isGenericTypeDefinition; }
    [[nodiscard]] bool IsConstructedGenericType() const noexcept { return _genericDefinition.has_value(); }
    //! The registered definition of a constructed generic type, or null.
    [[nodiscard]] const TypeInfo* GenericTypeDefinition() const;
    [[nodiscard]] const std::vector<std::type_index>& GenericTypeArguments() const noexcept
    {
        return _genericArguments;
    }
    [[nodiscard]] const std::vector<ConstructorInfo>& DeclaredConstructors() const noexcept
    {
        return _constructors;
    }

    //! Whether a value of `other` can be assigned as this type: the same type, a subclass, or an
    //! implementer.
    [[nodiscard]] bool IsAssignableFrom(const TypeInfo& other) const { return other.IsAssignableTo(_type); }
    //! Whether a value of this type can be assigned as `target`.
    [[nodiscard]] bool IsAssignableTo(std::type_index target) const;
    template <typename U>
    [[nodiscard]] bool IsAssignableTo() const
    {
        return IsAssignableTo(typeid(U));
    }
    //! Whether `other` is one of this type's base classes (not the type itself, not interfaces).
    [[nodiscard]] bool IsSubclassOf(const TypeInfo& other) const;

    //! The declared attributes in declaration order; with `inherit` followed by the inheritable
    //! ones of the base classes, nearest first.
    [[nodiscard]] std::vector<std::shared_ptr<const Attributes::Attribute>> GetCustomAttributes(bool inherit) const;
    //! The attributes of kind A (or of a kind derived from it), in the same order.
    template <typename A>
    [[nodiscard]] std::vector<std::shared_ptr<const A>> GetCustomAttributes(bool inherit) const
    {
        std::vector<std::shared_ptr<const A>> found;
        for (auto& attribute : GetCustomAttributes(inherit)) {
            if (auto typed = std::dynamic_pointer_cast<const A>(attribute))
                found.push_back(std::move(typed));
        }
        return found;
    }
    template <typename A>
    [[nodiscard]] bool IsDefined(bool inherit) const
    {
        return !GetCustomAttributes<A>(inherit).empty();
    }

    //! A new instance through the constructor whose argument types are those of `args`
    //! (exactly). MissingMethodException "Constructor on type '{name}' not found." otherwise.
    [[nodiscard]] std::shared_ptr<void> CreateInstance(const std::vector<std::any>& args = {}) const;
    //! A new instance as U: `Cast<U>(CreateInstance(args))`.
    template <typename U>
    [[nodiscard]] std::shared_ptr<U> CreateInstanceAs(const std::vector<std::any>& args = {}) const
    {
        return Cast<U>(CreateInstance(args));
    }
    //! An instance of this type viewed as U, one of its registered bases or interfaces (or the
    //! type itself). InvalidCastException when U cannot be reached; null stays null.
    template <typename U>
    [[nodiscard]] std::shared_ptr<U> Cast(const std::shared_ptr<void>& instance) const
    {
        return std::static_pointer_cast<U>(CastTo(instance, typeid(U)));
    }

    //! A new default (zero) value of a value type that may not be empty; an empty std::any for
    //! every other type.
    [[nodiscard]] std::any CreateDefault() const { return _defaultValue ? _defaultValue() : std::any(); }

private:
    template <typename T>
    friend class TypeBuilder;
    friend class ModuleInfo;

    //! One base or interface: its type and the conversion of an instance to it.
    struct Parent
    {
        std::type_index Type;
        std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> Upcast;
    };

    [[nodiscard]] const TypeInfo* Lookup(std::type_index type) const;
    [[nodiscard]] std::shared_ptr<void> CastTo(const std::shared_ptr<void>& instance, const std::type_info& target) const;
    //! The instance converted along the parents to `target`, or null when it cannot be reached.
    [[nodiscard]] std::shared_ptr<void> TryCastTo(const std::shared_ptr<void>& instance, std::type_index target) const;

    const ModuleInfo* _module;
    std::type_index _type;
    QString _fullName;
    QString _namespace;
    std::optional<Parent> _base;
    std::vector<Parent> _interfaces;
    bool _isAbstract = false;
    bool _isInterface = false;
    bool _isValueType = false;
    bool _isNullable = false;
    bool _isGenericTypeDefinition = false;
    std::optional<std::type_index> _genericDefinition;
    std::vector<std::type_index> _genericArguments;
    std::vector<std::shared_ptr<const Attributes::Attribute>> _attributes;
    std::vector<ConstructorInfo> _constructors;
    std::function<std::any()> _defaultValue;
};

} // namespace Lumivast::Common::Types
