#pragma once

#include "Lumivast.Common/Types/TypeInfo.h"

#include <any>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace Lumivast::Common::Types {

namespace detail {

template <typename T>
struct IsOptional : std::false_type
{
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

//! The type arguments of T when T is a specialisation of G.
template <template <typename...> class G, typename T>
struct SpecializationOf : std::false_type
{
};
template <template <typename...> class G, typename... Args>
struct SpecializationOf<G, G<Args...>> : std::true_type
{
    static std::vector<std::type_index> Arguments() { return {std::type_index(typeid(Args))...}; }
};

} // namespace detail

//! Describes the registered type T further, right after `ModuleInfo::Add<T>()`:
//!
//!     module.Add<AddColumnStep>().Base<StepBase>().Implements<ISchemaMigrator>()
//!         .With<MigrationAttribute>(3u);
//!
//! What the compiler knows is filled in by `Add` already: the full name, abstractness, the
//! parameterless constructor of a default-constructible class, and the value-type kind of
//! numbers, enumerations and std::optional.
template <typename T>
class TypeBuilder
{
public:
    explicit TypeBuilder(TypeInfo& info) noexcept : _info(&info) {}

    [[nodiscard]] const TypeInfo& Info() const noexcept { return *_info; }

    //! The base class through which T's attributes are inherited and instances converted.
    template <typename B>
    TypeBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "B must be a base class of T");
        _info->_base = Parent<B>();
        return *this;
    }
    //! Interfaces that T implements, in declaration order.
    template <typename... I>
    TypeBuilder& Implements()
    {
        static_assert((std::is_base_of_v<I, T> && ...), "T must derive from each interface");
        (_info->_interfaces.push_back(Parent<I>()), ...);
        return *this;
    }
    //! Marks T as an interface (abstract, no class).
    TypeBuilder& Interface()
    {
        _info->_isInterface = true;
        _info->_isAbstract = true;
        _info->_constructors.clear();
        return *this;
    }
    //! Marks T as a value type (a record copied by value); CreateDefault then gives `T{}`.
    TypeBuilder& ValueType()
    {
        _info->_isValueType = true;
        if constexpr (std::is_default_constructible_v<T>) {
            if (!_info->_isNullable)
                _info->_defaultValue = [] { return std::any(T{}); };
        }
        return *this;
    }
    //! Attaches an attribute.
    TypeBuilder& With(std::shared_ptr<const Attributes::Attribute> attribute)
    {
        if (!attribute)
            throw System::ArgumentNullException(QStringLiteral("attribute"));
        _info->_attributes.push_back(std::move(attribute));
        return *this;
    }
    //! Attaches a new attribute of kind A made from `args`.
    template <typename A, typename... Args>
    TypeBuilder& With(Args&&... args)
    {
        static_assert(std::is_base_of_v<Attributes::Attribute, A>, "A must be an attribute kind");
        return With(std::make_shared<const A>(std::forward<Args>(args)...));
    }
    //! Declares the constructor of T that takes exactly `Args`.
    template <typename... Args>
    TypeBuilder& Constructor()
    {
        static_assert(std::is_constructible_v<T, Args...>, "T has no such constructor");
        _info->_constructors.push_back(TypeInfo::ConstructorInfo{
            {std::type_index(typeid(Args))...},
            [](const std::vector<std::any>& args) -> std::shared_ptr<void> {
                return Make<Args...>(args, std::index_sequence_for<Args...>());
            }});
        return *this;
    }
    //! Marks T as a constructed generic type of the class template G (registered with
    //! `ModuleInfo::AddGenericDefinition<G>`), with T's template arguments.
    template <template <typename...> class G>
    TypeBuilder& ConstructedFrom()
    {
        static_assert(detail::SpecializationOf<G, T>::value, "T must be a specialisation of G");
        _info->_genericDefinition = std::type_index(typeid(GenericDefinitionKey<G>));
        _info->_genericArguments = detail::SpecializationOf<G, T>::Arguments();
        return *this;
    }

private:
    template <typename B>
    static TypeInfo::Parent Parent()
    {
        return TypeInfo::Parent{typeid(B), [](const std::shared_ptr<void>& instance) -> std::shared_ptr<void> {
                                    return std::shared_ptr<B>(std::static_pointer_cast<T>(instance));
                                }};
    }
    template <typename... Args, std::size_t... I>
    static std::shared_ptr<void> Make(const std::vector<std::any>& args, std::index_sequence<I...>)
    {
        return std::make_shared<T>(std::any_cast<Args>(args[I])...);
    }

    TypeInfo* _info;
};

} // namespace Lumivast::Common::Types
