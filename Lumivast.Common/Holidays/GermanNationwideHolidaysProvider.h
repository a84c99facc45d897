#pragma once

#include "Lumivast.Common/Holidays/HolidaysProvider.h"

namespace Lumivast::Common::Holidays {

//! The public holidays observed in the whole of Germany; Saturday is a weekend day.
class GermanNationwideHolidaysProvider : public HolidaysProvider
{
public:
    GermanNationwideHolidaysProvider();
};

} // namespace Lumivast::Common::Holidays
