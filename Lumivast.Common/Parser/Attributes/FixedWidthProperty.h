#pragma once

#include "Lumivast.Common/Parser/Attributes/FixedWidthRangeAttribute.h"
#include "Lumivast.Common/Parser/Converters/ConverterMap.h"
#include "Lumivast.Common/Parser/detail/AnyTo.h"

#include <QString>

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

namespace Lumivast::Common::Parser::Attributes {

//! One property of a record type `T` that takes part in fixed-width parsing: its name and type,
//! its range annotation, and how a converted value is assigned to it. A record lists these in
//! its FixedWidthFields specialisation, in declaration order.
template <typename T>
class FixedWidthProperty
{
public:
    //! A public data member (also one inherited from a base record).
    template <typename M, typename C>
        requires std::derived_from<T, C>
    FixedWidthProperty(QString name, M C::*member, FixedWidthRangeAttribute attribute)
        : FixedWidthProperty(std::move(name), std::move(attribute), std::type_identity<M>(),
                             [member](T& target, M value) { target.*member = std::move(value); })
    {
    }

    //! A property written through a setter taking an `M`.
    template <typename M, typename Setter>
        requires std::invocable<Setter&, T&, M>
    [[nodiscard]] static FixedWidthProperty WithSetter(QString name, FixedWidthRangeAttribute attribute, Setter setter)
    {
        return FixedWidthProperty(std::move(name), std::move(attribute), std::type_identity<M>(),
                                  std::move(setter));
    }

    [[nodiscard]] const QString& Name() const noexcept { return _name; }
    [[nodiscard]] const std::type_info& PropertyType() const noexcept { return *_propertyType; }
    [[nodiscard]] const FixedWidthRangeAttribute& Attribute() const noexcept { return _attribute; }

    //! The converter ConverterMap holds for the property's type; KeyNotFoundException when none.
    [[nodiscard]] std::shared_ptr<Converters::IFixedWidthConverter<>> MapConverter() const { return _mapConverter(); }
    //! Assigns a converted value; ArgumentException when it is not of the property's type.
    void SetValue(T& target, std::any value) const { _set(target, std::move(value)); }

private:
    template <typename M, typename Setter>
    FixedWidthProperty(QString name, FixedWidthRangeAttribute attribute, std::type_identity<M>, Setter setter)
        : _name(std::move(name))
        , _propertyType(&typeid(M))
        , _attribute(std::move(attribute))
        , _mapConverter(&Converters::ConverterMap::GetForType<M>)
        , _set([setter = std::move(setter)](T& target, std::any value) mutable {
            setter(target, detail::AnyTo<M>(std::move(value)));
        })
    {
    }

    QString _name;
    const std::type_info* _propertyType;
    FixedWidthRangeAttribute _attribute;
    std::shared_ptr<Converters::IFixedWidthConverter<>> (*_mapConverter)();
    std::function<void(T&, std::any)> _set;
};

} // namespace Lumivast::Common::Parser::Attributes
