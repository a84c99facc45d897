#pragma once

#include "Lumivast.Common/Parser/Attributes/FixedWidthProperty.h"

namespace Lumivast::Common::Parser::Extensions {

//! Reading the range annotation of one fixed-width property.
class PropertyInfoExtensions
{
public:
    PropertyInfoExtensions() = delete;

    template <typename T>
    [[nodiscard]] static const Attributes::FixedWidthRangeAttribute&
    GetFixedWidthAttribute(const Attributes::FixedWidthProperty<T>& info) noexcept
    {
        return info.Attribute();
    }
};

} // namespace Lumivast::Common::Parser::Extensions
