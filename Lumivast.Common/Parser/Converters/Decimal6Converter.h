#pragma once

#include "Lumivast.Common/Parser/Converters/DecimalConverter.h"

namespace Lumivast::Common::Parser::Converters {

//! An exact decimal whose last 6 characters are its decimal places.
class Decimal6Converter : public DecimalConverter
{
public:
    Decimal6Converter() noexcept : DecimalConverter(6) {}
};

} // namespace Lumivast::Common::Parser::Converters
