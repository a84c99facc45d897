#pragma once

#include "Lumivast.Common/Parser/Converters/DoubleParser.h"

namespace Lumivast::Common::Parser::Converters {

//! A number whose last 2 characters are its decimal places.
class Double2Converter : public DoubleParser
{
public:
    Double2Converter() noexcept : DoubleParser(2) {}
};

} // namespace Lumivast::Common::Parser::Converters
