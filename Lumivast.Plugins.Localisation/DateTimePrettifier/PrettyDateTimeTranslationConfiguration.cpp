/*
 * Fills a new configuration from the process-wide defaults. The values are copied at construction,
 * so a later change to the defaults reaches new configurations but not existing ones. The defaults
 * without a suffix, such as `Years`, feed the "Ago" fields.
 */
#include "Lumivast.Plugins.Localisation/DateTimePrettifier/PrettyDateTimeTranslationConfiguration.h"

#include "Lumivast.Plugins.Localisation/DateTimePrettifier/PrettyDateTimeTranslationDefaults.h"

namespace Lumivast::Plugins::Localisation::DateTimePrettifier {

using Defaults = PrettyDateTimeTranslationDefaults;

// Each field is loaded separately, so defaults changed meanwhile can leave old and new values
// mixed.
PrettyDateTimeTranslationConfiguration::PrettyDateTimeTranslationConfiguration()
    : YearsAgo(Defaults::Years.load())
    , MonthsAgo(Defaults::Months.load())
    , WeeksAgo(Defaults::Weeks.load())
    , DaysAgo(Defaults::Days.load())
    , Yesterday(Defaults::Yesterday.load())
    , HoursAgo(Defaults::Hours.load())
    , MinutesAgo(Defaults::Minutes.load())
    , JustNow(Defaults::JustNow.load())
    , MinutesLeft(Defaults::MinutesLeft.load())
    , HoursLeft(Defaults::HoursLeft.load())
    , Tomorrow(Defaults::Tomorrow.load())
    , DaysLeft(Defaults::DaysLeft.load())
    , WeeksLeft(Defaults::WeeksLeft.load())
    , MonthsLeft(Defaults::MonthsLeft.load())
    , YearsLeft(Defaults::YearsLeft.load())
{
}

} // namespace Lumivast::Plugins::Localisation::DateTimePrettifier
