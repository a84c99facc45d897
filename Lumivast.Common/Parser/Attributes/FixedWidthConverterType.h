#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"
#include "Lumivast.Common/Parser/detail/FromCallingConverter.h"
#include "Lumivast.Common/System/TypeName.h"

#include <QString>

#include <concepts>
#include <memory>
#include <typeinfo>

namespace Lumivast::Common::Parser::Attributes {

//! A converter class named as a value, as a field's annotation names it: creating an instance
//! makes a new object of the class with its parameterless constructor. A class that is no
//! IFixedWidthConverter but has a one-argument `From` serves as well (it converts from text only).
class FixedWidthConverterType
{
public:
    template <typename C>
        requires(std::default_initializable<C>
                 && (std::derived_from<C, Converters::IFixedWidthConverter<>> || detail::HasFromOperation<C>))
    [[nodiscard]] static FixedWidthConverterType Of()
    {
        return FixedWidthConverterType(typeid(C), &Create<C>);
    }

    [[nodiscard]] const std::type_info& Type() const noexcept { return *_type; }
    //! The class name without namespace.
    [[nodiscard]] QString Name() const { return System::ShortTypeName(*_type); }
    //! A new instance of the class.
    [[nodiscard]] std::shared_ptr<Converters::IFixedWidthConverter<>> CreateInstance() const { return _create(); }

    [[nodiscard]] bool operator==(const FixedWidthConverterType& other) const noexcept
    {
        return *_type == *other._type;
    }

private:
    using Factory = std::shared_ptr<Converters::IFixedWidthConverter<>> (*)();

    FixedWidthConverterType(const std::type_info& type, Factory create) noexcept
        : _type(&type)
        , _create(create)
    {
    }

    template <typename C>
    static std::shared_ptr<Converters::IFixedWidthConverter<>> Create()
    {
        if constexpr (std::derived_from<C, Converters::IFixedWidthConverter<>>)
            return std::make_shared<C>();
        else
            return std::make_shared<detail::FromCallingConverter<C>>();
    }

    const std::type_info* _type;
    Factory _create;
};

} // namespace Lumivast::Common::Parser::Attributes
