#pragma once

#include "Lumivast.Common/Parser/Converters/DecimalConverter.h"

namespace Lumivast::Common::Parser::Converters {

//! An exact decimal whose last 5 characters are its decimal places.
class Decimal5Converter : public DecimalConverter
{
public:
    Decimal5Converter() noexcept : DecimalConverter(5) {}
};

} // namespace Lumivast::Common::Parser::Converters
