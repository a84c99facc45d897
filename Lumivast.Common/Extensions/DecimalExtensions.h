#pragma once

#include "Lumivast.Common/Types/Decimal.h"

namespace Lumivast::Common::Extensions {

//! Percentages and near-integer tests in exact decimal arithmetic.
class DecimalExtensions
{
public:
    DecimalExtensions() = delete;

    //! `percent` / 100 x `value` (divided first).
    [[nodiscard]] static Types::Decimal PercentOf(const Types::Decimal& percent,
                                                  const Types::Decimal& value);
    //! `amount` / `hundretPercentAmount` x 100; DivideByZeroException for a zero base.
    [[nodiscard]] static Types::Decimal IsHowMuchPercentOf(const Types::Decimal& amount,
                                                           const Types::Decimal& hundretPercentAmount);
    //! True when the number rounded to two places equals it rounded to an integer, both with
    //! ties to even (1.004 and 0.996 are nearly integers, 1.006 and 2.5 are not).
    [[nodiscard]] static bool IsNearlyInteger(const Types::Decimal& number);
};

} // namespace Lumivast::Common::Extensions
