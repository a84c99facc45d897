#pragma once

#include "Lumivast.Common/Parser/Attributes/FixedWidthConverterType.h"

#include <cstdint>
#include <optional>

namespace Lumivast::Common::Parser::Attributes {

//! Where a field stands in a fixed-width line, and optionally which converter reads it (without
//! one, the property's type picks one from ConverterMap).
struct FixedWidthRangeAttribute
{
    FixedWidthRangeAttribute(std::int32_t from, std::int32_t length) noexcept
        : From(from)
        , Length(length)
    {
    }
    FixedWidthRangeAttribute(std::int32_t from, std::int32_t length, FixedWidthConverterType converter) noexcept
        : From(from)
        , Length(length)
        , Converter(converter)
    {
    }

    //! The zero-based start of the field, in characters.
    std::int32_t From;
    //! The length of the field, in characters.
    std::int32_t Length;
    std::optional<FixedWidthConverterType> Converter;
};

} // namespace Lumivast::Common::Parser::Attributes
