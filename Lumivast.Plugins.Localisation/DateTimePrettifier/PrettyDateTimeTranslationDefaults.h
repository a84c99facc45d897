/*
 * Keeps one DateTimePrettifierState for each kind of relative-date text, shared by the whole
 * process. The members are inline statics, so every source file that includes the header works on
 * the same objects and none has to define them. No lock spans the set: a thread that reads several
 * states while another changes them can see a mixture of old and new ones.
 */
#pragma once

#include "Lumivast.Plugins.Localisation/DateTimePrettifier/DateTimePrettifierState.h"

#include <atomic>

namespace Lumivast::Plugins::Localisation::DateTimePrettifier {

//! The process-wide states that a new PrettyDateTimeTranslationConfiguration starts from; all
//! `Translate` until changed. Set them at start-up; each is read and written atomically.
class PrettyDateTimeTranslationDefaults
{
public:
    // The past units carry no suffix here, while the configuration's fields are called MinutesAgo,
    // HoursAgo and so on; the future units end in Left in both.
    static inline std::atomic<DateTimePrettifierState> Minutes{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> Hours{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> Yesterday{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> Days{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> Weeks{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> Months{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> Years{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> JustNow{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> MinutesLeft{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> HoursLeft{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> Tomorrow{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> DaysLeft{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> WeeksLeft{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> MonthsLeft{DateTimePrettifierState::Translate};
    static inline std::atomic<DateTimePrettifierState> YearsLeft{DateTimePrettifierState::Translate};

protected:
    // Protected, not deleted: outside code cannot make an instance, while a derived class can and
    // then shares the same static states.
    PrettyDateTimeTranslationDefaults() = default;
};

} // namespace Lumivast::Plugins::Localisation::DateTimePrettifier
