#pragma once

#include "Lumivast.Common/Parser/Converters/DoubleParser.h"

namespace Lumivast::Common::Parser::Converters {

//! A number whose last 6 characters are its decimal places.
class Double6Converter : public DoubleParser
{
public:
    Double6Converter() noexcept : DoubleParser(6) {}
};

} // namespace Lumivast::Common::Parser::Converters
