/*
 * Pins down which text key and which arguments PrettyDateTime hands to its binder for a timestamp
 * seen from a reference time. Most tests go through Tell, which fixes the reference at noon on 10
 * May 2020 and reads the recorded call back from a RecordingBinder, so the clock has no influence.
 * The remaining tests cover the month boundary, the configuration copied from static defaults, and
 * the reference that follows the clock when none is set.
 */
#include "Lumivast.Plugins.Localisation/DateTimePrettifier/PrettyDateTime.h"

#include "Lumivast.Plugins.Localisation/DateTimePrettifier/DateTimeExtensions.h"
#include "Lumivast.Plugins.Localisation/DateTimePrettifier/PrettyDateTimeTranslationDefaults.h"
#include "Lumivast.Plugins.Localisation/DateTimePrettifier/TextConstants.h"

#include "../LocalisationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumivast::Plugins::Localisation::DateTimePrettifier;
using Lumivast::Common::System::DateTime;
using Lumivast::Common::System::TimeSpan;
using Lumivast::Plugins::Localisation::Testing::RecordingBinder;

// Noon leaves twelve hours on either side, so the hour cases in both directions stay within the
// reference day.
const DateTime Reference(2020, 5, 10, 12, 0, 0, 0, Lumivast::Common::System::DateTimeKind::Local);

DateTime At(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return DateTime(year, month, day, hour, minute, second, 0, Lumivast::Common::System::DateTimeKind::Local);
}

struct Outcome
{
    QString key;
    QVariantList args;
};

// The returned text is the key itself, because the recorder echoes it, and one ToString call must
// cause exactly one lookup. Passing no configuration leaves PrettyDateTime to take a new one.
Outcome Tell(const DateTime& timestamp, std::optional<PrettyDateTimeTranslationConfiguration> configuration = {})
{
    auto binder = std::make_shared<RecordingBinder>();
    PrettyDateTime pretty(timestamp, binder, configuration);
    pretty.SetReferenceTimestamp(Reference);
    const QString text = pretty.ToString();
    EXPECT_EQ(binder->keys.size(), 1);
    return {text, binder->arguments.back()};
}

// The first argument as the kind of value the rule passes.
enum class Kind
{
    Span,
    Int,
    Double,
};

TEST(PrettyDateTimeTest, ChoosesTheKeyAndTheAmount)
{
    struct Case
    {
        DateTime timestamp;
        const char* key;
        Kind kind;
        double amount; // seconds of a span, else the number
    };
    // Spans are reference minus timestamp, so the future is negative: 12:02 gives -120 seconds.
    // Calendar days matter beside elapsed time: 9 May 00:00 is 36 hours back and still yesterday,
    // while 8 May 13:00 is 47 hours back and counts as days. Larger units are whole numbers passed
    // as double: 10 April is 30 days back and gives 4 weeks, 9 April is 31 days back and gives 1
    // month. Tomorrow at 09:00 is 21 hours ahead and passes 0, at 23:00 it is 35 hours ahead and
    // passes 1.
    const Case cases[] = {
        // The reference day, by whole seconds.
        {At(2020, 5, 10, 11, 59, 30), "justNow", Kind::Span, 30},
        {At(2020, 5, 10, 12, 0, 30), "justNow", Kind::Span, -30},
        {At(2020, 5, 10, 11, 59, 0), "oneMinuteAgo", Kind::Span, 60},
        {At(2020, 5, 10, 11, 58, 1), "oneMinuteAgo", Kind::Span, 119},
        {At(2020, 5, 10, 11, 58, 0), "xMinutesAgo", Kind::Span, 120},
        {At(2020, 5, 10, 11, 0, 1), "xMinutesAgo", Kind::Span, 3599},
        {At(2020, 5, 10, 11, 0), "oneHourAgo", Kind::Span, 3600},
        {At(2020, 5, 10, 10, 30), "oneHourAgo", Kind::Span, 5400},
        {At(2020, 5, 10, 10, 0), "xHoursAgo", Kind::Span, 7200},
        {At(2020, 5, 10, 7, 0), "xHoursAgo", Kind::Span, 18000},
        {At(2020, 5, 10, 12, 0, 59), "justNow", Kind::Span, -59},
        {At(2020, 5, 10, 12, 1, 0), "oneMinuteLeft", Kind::Span, -60},
        {At(2020, 5, 10, 12, 2, 0), "xMinutesLeft", Kind::Span, -120},
        {At(2020, 5, 10, 13, 0), "oneHourLeft", Kind::Span, -3600},
        {At(2020, 5, 10, 14, 0), "xHoursLeft", Kind::Span, -7200},
        {At(2020, 5, 10, 14, 30), "xHoursLeft", Kind::Span, -9000},
        // The past, by whole days; yesterday by the day of the month.
        {At(2020, 5, 9, 20, 0), "yesterday", Kind::Span, 16 * 3600},
        {At(2020, 5, 9, 0, 0), "yesterday", Kind::Span, 36 * 3600},
        {At(2020, 5, 8, 13, 0), "xDaysAgo", Kind::Span, 47 * 3600},
        {At(2020, 5, 4), "xDaysAgo", Kind::Span, 6 * 86400},
        {At(2020, 5, 3), "oneWeekAgo", Kind::Int, 7},
        {At(2020, 4, 30), "oneWeekAgo", Kind::Int, 10},
        {At(2020, 4, 26), "xWeeksAgo", Kind::Double, 2},
        {At(2020, 4, 10), "xWeeksAgo", Kind::Double, 4}, // same day of the month, a month back
        {At(2020, 4, 9), "oneMonthAgo", Kind::Double, 1},
        {At(2020, 2, 10), "xMonthsAgo", Kind::Double, 2},
        {At(2019, 5, 10), "oneYearAgo", Kind::Double, 1},
        {At(2018, 5, 10), "xYearsAgo", Kind::Double, 2},
        // The future.
        {At(2020, 5, 11, 9, 0), "tomorrow", Kind::Int, 0},
        {At(2020, 5, 11, 23, 0), "tomorrow", Kind::Int, 1},
        {At(2020, 5, 12, 9, 0), "xDaysLeft", Kind::Int, 2},
        {At(2020, 5, 13), "xDaysLeft", Kind::Int, 3},
        {At(2020, 5, 17), "oneWeekLeft", Kind::Int, 7},
        {At(2020, 5, 24), "xWeeksLeft", Kind::Double, 2},
        {At(2020, 6, 10), "oneMonthLeft", Kind::Double, 1},
        {At(2020, 9, 10), "xMonthsLeft", Kind::Double, 3},
        {At(2021, 5, 10), "oneYearLeft", Kind::Double, 1},
        {At(2022, 5, 10), "xYearsLeft", Kind::Double, 2},
    };
    for (const Case& c : cases) {
        // Adds the timestamp to failure messages, since all rows share the same assertions.
        SCOPED_TRACE(c.timestamp.ToString().toStdString());
        const Outcome outcome = Tell(c.timestamp);
        // The table holds keys without their common prefix, which is put in front here.
        EXPECT_EQ(outcome.key, TextConstants::IdPrefix + QString::fromUtf8(c.key));
        ASSERT_EQ(outcome.args.size(), 2);
        const QVariant& amount = outcome.args[0];
        switch (c.kind) {
        case Kind::Span:
            ASSERT_EQ(amount.metaType(), QMetaType::fromType<TimeSpan>());
            EXPECT_DOUBLE_EQ(amount.value<TimeSpan>().TotalSeconds(), c.amount);
            break;
        case Kind::Int:
            ASSERT_EQ(amount.metaType(), QMetaType::fromType<int>());
            EXPECT_EQ(amount.toInt(), int(c.amount));
            break;
        case Kind::Double:
            ASSERT_EQ(amount.metaType(), QMetaType::fromType<double>());
            EXPECT_DOUBLE_EQ(amount.toDouble(), c.amount);
            break;
        }
        // The second argument is the timestamp itself, so a translated text can show the date as
        // well as the amount.
        EXPECT_EQ(outcome.args[1].value<DateTime>(), c.timestamp);
    }
}

// Only 12 hours lie between the two times, but the day of the month goes from 30 to 1. Subtracting
// one from the reference day would give 0 and miss this case.
TEST(PrettyDateTimeTest, YesterdayAcrossTheEndOfAMonth)
{
    auto binder = std::make_shared<RecordingBinder>();
    PrettyDateTime pretty(At(2020, 4, 30, 20, 0), binder);
    pretty.SetReferenceTimestamp(At(2020, 5, 1, 8, 0));
    EXPECT_EQ(pretty.ToString(), TextConstants::Yesterday);
}

TEST(PrettyDateTimeTest, ACategoryMayUseTheDefaultText)
{
    PrettyDateTimeTranslationConfiguration configuration;
    configuration.HoursAgo = DateTimePrettifierState::Default;
    const DateTime threeHoursEarlier = At(2020, 5, 10, 9, 0);
    const Outcome outcome = Tell(threeHoursEarlier, configuration);
    EXPECT_EQ(outcome.key, QStringLiteral("prettydatetime_default"));
    ASSERT_EQ(outcome.args.size(), 2);
    // With the default text there is no amount: the first argument is an invalid QVariant, but it
    // keeps its place so that the timestamp stays at index 1.
    EXPECT_FALSE(outcome.args[0].isValid());
    EXPECT_EQ(outcome.args[1].value<DateTime>(), threeHoursEarlier);
    // Other categories keep their keys.
    EXPECT_EQ(Tell(At(2020, 5, 10, 11, 59, 0), configuration).key, TextConstants::OneMinuteAgo);
}

TEST(PrettyDateTimeTest, NewConfigurationsCopyTheDefaults)
{
    // These defaults are static and shared by the whole test process. They are put back to
    // Translate right after the configuration is built, which proves that the values were copied
    // and keeps later tests unaffected.
    PrettyDateTimeTranslationDefaults::Hours = DateTimePrettifierState::Default;
    PrettyDateTimeTranslationDefaults::Tomorrow = DateTimePrettifierState::Default;
    const PrettyDateTimeTranslationConfiguration configuration;
    PrettyDateTimeTranslationDefaults::Hours = DateTimePrettifierState::Translate;
    PrettyDateTimeTranslationDefaults::Tomorrow = DateTimePrettifierState::Translate;
    EXPECT_EQ(configuration.HoursAgo, DateTimePrettifierState::Default);
    EXPECT_EQ(configuration.Tomorrow, DateTimePrettifierState::Default);
    EXPECT_EQ(configuration.MinutesAgo, DateTimePrettifierState::Translate);
    // Built after the defaults were put back, so it sees Translate again.
    EXPECT_EQ(PrettyDateTimeTranslationConfiguration().HoursAgo, DateTimePrettifierState::Translate);

    // A PrettyDateTime without a configuration takes a new one.
    PrettyDateTimeTranslationDefaults::Days = DateTimePrettifierState::Default;
    // The configuration must be taken in the constructor: Days is Default only while this object
    // is being built, and the getter is read after the reset.
    const PrettyDateTime pretty(Reference, std::make_shared<RecordingBinder>());
    PrettyDateTimeTranslationDefaults::Days = DateTimePrettifierState::Translate;
    EXPECT_EQ(pretty.TranslationConfiguration().DaysAgo, DateTimePrettifierState::Default);
}

TEST(PrettyDateTimeTest, WithoutAReferenceNowIsReadOnEachCall)
{
    auto binder = std::make_shared<RecordingBinder>();
    PrettyDateTime pretty(DateTime::Now(), binder);
    // The two reads are bracketed by clock readings taken before and after. The comparisons allow
    // equality because consecutive readings may fall on the same clock tick.
    const DateTime before = DateTime::Now();
    const DateTime first = pretty.ReferenceTimestamp();
    const DateTime second = pretty.ReferenceTimestamp();
    const DateTime after = DateTime::Now();
    EXPECT_LE(before, first);
    EXPECT_LE(first, second);
    EXPECT_LE(second, after);
    // 400 days is more than one year of any length and well short of two, so the result does not
    // depend on the day the test runs.
    EXPECT_EQ(DateTimeExtensions::Prettify(DateTime::Now().AddDays(-400), binder), TextConstants::OneYearAgo);

    // The setter accepts null; the failure is expected only when a text is requested.
    pretty.SetLanguageBinder(nullptr);
    EXPECT_THROW((void)pretty.ToString(), Lumivast::Common::System::NullReferenceException);
}

} // namespace
