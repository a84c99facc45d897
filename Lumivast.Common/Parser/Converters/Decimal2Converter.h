#pragma once

#include "Lumivast.Common/Parser/Converters/DecimalConverter.h"

namespace Lumivast::Common::Parser::Converters {

//! An exact decimal whose last 2 characters are its decimal places.
class Decimal2Converter : public DecimalConverter
{
public:
    Decimal2Converter() noexcept : DecimalConverter(2) {}
};

} // namespace Lumivast::Common::Parser::Converters
