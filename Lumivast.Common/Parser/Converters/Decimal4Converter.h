#pragma once

#include "Lumivast.Common/Parser/Converters/DecimalConverter.h"

namespace Lumivast::Common::Parser::Converters {

//! An exact decimal whose last 4 characters are its decimal places.
class Decimal4Converter : public DecimalConverter
{
public:
    Decimal4Converter() noexcept : DecimalConverter(4) {}
};

} // namespace Lumivast::Common::Parser::Converters
