#pragma once

namespace Lumivast::Plugins::Localisation::DateTimePrettifier {

//! The day counts that separate days, weeks, months and years in relative-date texts.
class Calendar
{
public:
    Calendar() = delete;

    static constexpr int DaysInAWeek = 7;
    static constexpr int DaysInAMonth = 31;
    static constexpr int DaysInAYear = 365;
};

} // namespace Lumivast::Plugins::Localisation::DateTimePrettifier
