#pragma once

#include "Lumivast.Plugins.Localisation/DateTimePrettifier/DateTimePrettifierState.h"

namespace Lumivast::Plugins::Localisation::DateTimePrettifier {

//! Per category of relative-date texts, whether its own key or the default text is used. A new
//! configuration copies the current process-wide defaults.
struct PrettyDateTimeTranslationConfiguration
{
    PrettyDateTimeTranslationConfiguration();

    DateTimePrettifierState YearsAgo;
    DateTimePrettifierState MonthsAgo;
    DateTimePrettifierState WeeksAgo;
    DateTimePrettifierState DaysAgo;
    DateTimePrettifierState Yesterday;
    DateTimePrettifierState HoursAgo;
    DateTimePrettifierState MinutesAgo;
    DateTimePrettifierState JustNow;
    DateTimePrettifierState MinutesLeft;
    DateTimePrettifierState HoursLeft;
    DateTimePrettifierState Tomorrow;
    DateTimePrettifierState DaysLeft;
    DateTimePrettifierState WeeksLeft;
    DateTimePrettifierState MonthsLeft;
    DateTimePrettifierState YearsLeft;
};

} // namespace Lumivast::Plugins::Localisation::DateTimePrettifier
