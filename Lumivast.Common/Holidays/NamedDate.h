#pragma once

#include "Lumivast.Common/System/DateTime.h"

#include <QString>

namespace Lumivast::Common::Holidays {

//! A holiday on a fixed date; only the month and day of `Date` count.
struct NamedDate
{
    QString Name;
    System::DateTime Date;
};

} // namespace Lumivast::Common::Holidays
