#pragma once

#include "Lumivast.Common/Parser/Converters/DecimalConverter.h"

namespace Lumivast::Common::Parser::Converters {

//! An exact decimal whose last 1 characters are its decimal places.
class Decimal1Converter : public DecimalConverter
{
public:
    Decimal1Converter() noexcept : DecimalConverter(1) {}
};

} // namespace Lumivast::Common::Parser::Converters
