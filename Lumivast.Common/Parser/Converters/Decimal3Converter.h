#pragma once

#include "Lumivast.Common/Parser/Converters/DecimalConverter.h"

namespace Lumivast::Common::Parser::Converters {

//! An exact decimal whose last 3 characters are its decimal places.
class Decimal3Converter : public DecimalConverter
{
public:
    Decimal3Converter() noexcept : DecimalConverter(3) {}
};

} // namespace Lumivast::Common::Parser::Converters
