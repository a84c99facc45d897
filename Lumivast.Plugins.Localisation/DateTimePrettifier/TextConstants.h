/*
 * Names the entries under which a dictionary stores its relative-date texts, for the past, the
 * future and the moments around now. Minutes, hours, weeks, months and years have a One key and an
 * X key in each direction, so a dictionary can word singular and plural differently. The spelling
 * must match the dictionaries exactly: EmbeddedResourceJsonDictionaryTextProvider answers an
 * unknown key with the key itself or with an exception, depending on its error masking.
 */
#pragma once

#include <QString>

namespace Lumivast::Plugins::Localisation::DateTimePrettifier {

//! The text keys of the relative-date texts.
class TextConstants
{
public:
    TextConstants() = delete;

    // Every key below starts with this text but spells it out in full, so changing it here alone
    // renames none of them.
    static inline const QString IdPrefix = QStringLiteral("prettydatetime_");
    //! Defined for the dictionaries; no rule chooses it.
    static inline const QString NotYet = QStringLiteral("prettydatetime_notYet");
    static inline const QString JustNow = QStringLiteral("prettydatetime_justNow");
    static inline const QString OneMinuteAgo = QStringLiteral("prettydatetime_oneMinuteAgo");
    static inline const QString XMinutesAgo = QStringLiteral("prettydatetime_xMinutesAgo");
    static inline const QString OneHourAgo = QStringLiteral("prettydatetime_oneHourAgo");
    static inline const QString XHoursAgo = QStringLiteral("prettydatetime_xHoursAgo");
    // Days have no One key; this key stands in that place, next to XDaysAgo.
    static inline const QString Yesterday = QStringLiteral("prettydatetime_yesterday");
    static inline const QString XDaysAgo = QStringLiteral("prettydatetime_xDaysAgo");
    static inline const QString OneWeekAgo = QStringLiteral("prettydatetime_oneWeekAgo");
    static inline const QString XWeeksAgo = QStringLiteral("prettydatetime_xWeeksAgo");
    static inline const QString OneMonthAgo = QStringLiteral("prettydatetime_oneMonthAgo");
    static inline const QString XMonthsAgo = QStringLiteral("prettydatetime_xMonthsAgo");
    static inline const QString OneYearAgo = QStringLiteral("prettydatetime_oneYearAgo");
    static inline const QString XYearsAgo = QStringLiteral("prettydatetime_xYearsAgo");
    // The Left keys mirror the Ago keys unit by unit, with Tomorrow in the place of Yesterday.
    static inline const QString OneMinuteLeft = QStringLiteral("prettydatetime_oneMinuteLeft");
    static inline const QString XMinutesLeft = QStringLiteral("prettydatetime_xMinutesLeft");
    static inline const QString OneHourLeft = QStringLiteral("prettydatetime_oneHourLeft");
    static inline const QString XHoursLeft = QStringLiteral("prettydatetime_xHoursLeft");
    static inline const QString Tomorrow = QStringLiteral("prettydatetime_tomorrow");
    static inline const QString XDaysLeft = QStringLiteral("prettydatetime_xDaysLeft");
    static inline const QString OneWeekLeft = QStringLiteral("prettydatetime_oneWeekLeft");
    static inline const QString XWeeksLeft = QStringLiteral("prettydatetime_xWeeksLeft");
    static inline const QString OneMonthLeft = QStringLiteral("prettydatetime_oneMonthLeft");
    static inline const QString XMonthsLeft = QStringLiteral("prettydatetime_xMonthsLeft");
    static inline const QString OneYearLeft = QStringLiteral("prettydatetime_oneYearLeft");
    static inline const QString XYearsLeft = QStringLiteral("prettydatetime_xYearsLeft");
    static inline const QString Default = QStringLiteral("prettydatetime_default");
};

} // namespace Lumivast::Plugins::Localisation::DateTimePrettifier
