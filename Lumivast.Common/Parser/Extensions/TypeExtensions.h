#pragma once

#include "Lumivast.Common/Parser/Attributes/FixedWidthFields.h"

#include <vector>

namespace Lumivast::Common::Parser::Extensions {

//! Reading the fixed-width fields of a record type.
class TypeExtensions
{
public:
    TypeExtensions() = delete;

    //! The properties of `T` that carry a range annotation, in declaration order.
    template <typename T>
    [[nodiscard]] static std::vector<Attributes::FixedWidthProperty<T>> GetFixedWidthAttributedProperties()
    {
        return Attributes::FixedWidthFields<T>::Properties();
    }
};

} // namespace Lumivast::Common::Parser::Extensions
