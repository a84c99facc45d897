/*
 * Stateless percentage calculations and a rounding comparison on Decimal.
 */
#include "Lumivast.Common/Extensions/DecimalExtensions.h"

namespace Lumivast::Common::Extensions {

using Types::Decimal;

Decimal DecimalExtensions::PercentOf(const Decimal& percent, const Decimal& value)
{
    return percent / Decimal(100) * value;
}

Decimal DecimalExtensions::IsHowMuchPercentOf(const Decimal& amount, const Decimal& hundretPercentAmount)
{
    // An amount of 5 on a base of 20 gives 0.25, then 25.
    return amount / hundretPercentAmount * Decimal(100);
}

bool DecimalExtensions::IsNearlyInteger(const Decimal& number)
{
    // 2.004 compares 2.00 with 2; 2.006 compares 2.01 with 2 and fails.
    return Decimal::Round(number, 2) == Decimal::Round(number, 0);
}

} // namespace Lumivast::Common::Extensions
