#pragma once

#include <QString>

#include <cstdint>

namespace Lumivast::Common::Holidays {

//! A holiday a number of days after Easter Sunday (negative: before it).
struct EasterRelativeDate
{
    QString Name;
    std::int32_t DaysToEaster = 0;
};

} // namespace Lumivast::Common::Holidays
