#include "Lumivast.Common/Holidays/GermanNationwideHolidaysProvider.h"

namespace Lumivast::Common::Holidays {

namespace {

// Fixed holidays are stored in the year 2000; the year is never compared.
NamedDate Fixed(const char* name, int month, int day)
{
    return NamedDate{QString::fromUtf8(name), System::DateTime(2000, month, day)};
}

} // namespace

GermanNationwideHolidaysProvider::GermanNationwideHolidaysProvider()
{
    // The names are the calendar's own texts, as stored and shown elsewhere.
    SetFixedHolidays(std::vector<NamedDate>{
        Fixed("News Year's Day", 1, 1),
        Fixed("Labor Day", 5, 1),
        Fixed("Day of German Unity", 10, 3),
        Fixed("1. Day of Christmas", 12, 25),
        Fixed("2. Day of Christmas", 12, 26),
    });
    SetEasterRelativeHolidays(std::vector<EasterRelativeDate>{
        {QStringLiteral("Good Day"), -2},
        {QStringLiteral("Easter Sunday"), 0},
        {QStringLiteral("Easter Monday"), 1},
        {QStringLiteral("Ascension Day"), 39},
        {QStringLiteral("Whit Monday"), 50},
    });
}

} // namespace Lumivast::Common::Holidays
