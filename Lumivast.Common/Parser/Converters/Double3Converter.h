#pragma once

#include "Lumivast.Common/Parser/Converters/DoubleParser.h"

namespace Lumivast::Common::Parser::Converters {

//! A number whose last 3 characters are its decimal places.
class Double3Converter : public DoubleParser
{
public:
    Double3Converter() noexcept : DoubleParser(3) {}
};

} // namespace Lumivast::Common::Parser::Converters
