/*
 * Pins how each converter turns the text of a fixed-width field into a value and, where it can,
 * back into text of a given width. Converters are called directly, with the culture switched where
 * parsing could depend on it, and the last test checks the map that picks a converter by value
 * type. Failures are told apart by exception: malformed text, a number out of range, and text too
 * short for its implied decimals each have their own. The nullable integer converter returns
 * nothing for malformed and out-of-range text alike, whereas the nullable date converter still
 * throws on an impossible date.
 */
#include "Lumivast.Common/Parser/Converters/BoolConverter.h"
#include "Lumivast.Common/Parser/Converters/ConverterMap.h"
#include "Lumivast.Common/Parser/Converters/DateTimeOffsetConverter.h"
#include "Lumivast.Common/Parser/Converters/Decimal1Converter.h"
#include "Lumivast.Common/Parser/Converters/Decimal2Converter.h"
#include "Lumivast.Common/Parser/Converters/Decimal3Converter.h"
#include "Lumivast.Common/Parser/Converters/Decimal4Converter.h"
#include "Lumivast.Common/Parser/Converters/Decimal5Converter.h"
#include "Lumivast.Common/Parser/Converters/Decimal6Converter.h"
#include "Lumivast.Common/Parser/Converters/Double2Converter.h"
#include "Lumivast.Common/Parser/Converters/Double3Converter.h"
#include "Lumivast.Common/Parser/Converters/Double6Converter.h"
#include "Lumivast.Common/Parser/Converters/DoubleConverter.h"
#include "Lumivast.Common/Parser/Converters/IntConverter.h"
#include "Lumivast.Common/Parser/Converters/LongConverter.h"
#include "Lumivast.Common/Parser/Converters/NullableDateTimeOffsetConverter.h"
#include "Lumivast.Common/Parser/Converters/NullableIntConverter.h"
#include "Lumivast.Common/Parser/Converters/StringConverter.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Lumivast::Common;
using namespace Lumivast::Common::Parser::Converters;
using System::DateTimeOffset;
using Types::Decimal;

// Sets the current culture for one test.
class ScopedCulture
{
public:
    // The old default is copied in the initialiser list, before the body replaces it; the other
    // way round the destructor would restore the new culture.
    explicit ScopedCulture(const QString& name) : _previous(QLocale()) { QLocale::setDefault(QLocale(name)); }
    ~ScopedCulture() { QLocale::setDefault(_previous); }
    // A copy would restore the culture a second time, possibly after another one had been set, so
    // copying is ruled out.
    ScopedCulture(const ScopedCulture&) = delete;
    ScopedCulture& operator=(const ScopedCulture&) = delete;

private:
    QLocale _previous;
};

TEST(FixedWidthConvertersTest, BoolIsExactlyOne)
{
    const BoolConverter converter;
    // Nothing is trimmed here, unlike in the numeric converters: " 1" and "1 " are false, and
    // unknown text such as "Y" is false too instead of an error.
    for (const char* text : {"0", " 1", "1 ", "Y", "11", ""})
        EXPECT_FALSE(converter.From(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(converter.From(QStringLiteral("1")));
    EXPECT_EQ(converter.To(false, 3), QStringLiteral("0  "));
    EXPECT_EQ(converter.To(true, 3), QStringLiteral("1"));
}

TEST(FixedWidthConvertersTest, Integers)
{
    struct Case
    {
        const char* text;
        std::optional<std::int32_t> value; // none: malformed
    };
    // Blanks around the number, a sign and leading zeros are accepted; a blank after the sign or
    // between digits is not.
    const Case cases[] = {
        {"12", 12}, {" 12 ", 12}, {"-5", -5}, {"+7", 7}, {"007", 7}, {"1a", std::nullopt}, {" a ", std::nullopt},
        {"", std::nullopt}, {"1.0", std::nullopt}, {"- 1", std::nullopt}, {"1 2", std::nullopt},
    };
    const IntConverter integer;
    const NullableIntConverter nullable;
    // Each text runs through both converters, so where the nullable one gives nothing, the plain
    // one must throw.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(nullable.From(text), c.value);
        if (c.value)
            EXPECT_EQ(integer.From(text), *c.value);
        else
            EXPECT_THROW((void)integer.From(text), System::FormatException);
    }
    // 2147483648 is one above the largest 32-bit value. The text is well formed, so the plain
    // converter reports an overflow and not a format error.
    EXPECT_THROW((void)integer.From(QStringLiteral("2147483648")), System::OverflowException);
    EXPECT_EQ(nullable.From(QStringLiteral("2147483648")), std::nullopt);
    EXPECT_EQ(integer.From(QStringLiteral("-2147483648")), std::numeric_limits<std::int32_t>::min());

    const LongConverter longConverter;
    // The largest 64-bit value, with a leading blank to show trimming; one more, on the next line,
    // overflows.
    EXPECT_EQ(longConverter.From(QStringLiteral(" 9223372036854775807")), std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW((void)longConverter.From(QStringLiteral("9223372036854775808")), System::OverflowException);
    EXPECT_THROW((void)longConverter.From(QStringLiteral("x")), System::FormatException);

    EXPECT_EQ(integer.To(42, 5), QStringLiteral("42   "));
    EXPECT_EQ(nullable.To(42, 5), QStringLiteral("42   "));
    EXPECT_EQ(nullable.To(std::nullopt, 5), QStringLiteral(""));
    EXPECT_EQ(longConverter.To(42, 5), QStringLiteral("42"));
}

TEST(FixedWidthConvertersTest, DoublesFollowTheCurrentCulture)
{
    const DoubleConverter converter;
    {
        // The block ends the German culture before the English one is set, so each restores the
        // culture it found.
        ScopedCulture german(QStringLiteral("de_DE"));
        EXPECT_DOUBLE_EQ(converter.From(QStringLiteral(" 1,5 ")), 1.5);
        // In German the point groups digits and the comma starts the fraction, so -1.234,5 is read
        // as -1234.5. Writing uses the comma too but puts in no grouping point.
        EXPECT_DOUBLE_EQ(converter.From(QStringLiteral("-1.234,5")), -1234.5);
        EXPECT_EQ(converter.To(1234.5, 10), QStringLiteral("1234,5"));
        EXPECT_THROW((void)converter.From(QStringLiteral("abc")), System::FormatException);
    }
    ScopedCulture english(QStringLiteral("en_US"));
    EXPECT_DOUBLE_EQ(converter.From(QStringLiteral("1.5")), 1.5);
    EXPECT_EQ(converter.To(0.1, 10), QStringLiteral("0.1"));
}

TEST(FixedWidthConvertersTest, ImpliedDecimalPlaces)
{
    // The last digits become the fraction, as many as the converter has places: with one place
    // 1234567 becomes 123456.7, with five it becomes 12.34567.
    EXPECT_EQ(Decimal1Converter().From(QStringLiteral("1234567")), Decimal::Parse(u"123456.7"));
    EXPECT_EQ(Decimal2Converter().From(QStringLiteral("12345")), Decimal::Parse(u"123.45"));
    EXPECT_EQ(Decimal3Converter().From(QStringLiteral("1234567")), Decimal::Parse(u"1234.567"));
    EXPECT_EQ(Decimal4Converter().From(QStringLiteral("1234567")), Decimal::Parse(u"123.4567"));
    EXPECT_EQ(Decimal5Converter().From(QStringLiteral("1234567")), Decimal::Parse(u"12.34567"));
    EXPECT_EQ(Decimal6Converter().From(QStringLiteral("-1234567")), Decimal::Parse(u"-1.234567"));
    // Exactly as many digits as places leaves nothing before the point, which reads as 0.12. One
    // digit fewer, as on the next line, gives no position for the point and fails as out of range,
    // before the text is judged as a number.
    EXPECT_EQ(Decimal2Converter().From(QStringLiteral("12")), Decimal::Parse(u"0.12"));
    EXPECT_THROW((void)Decimal2Converter().From(QStringLiteral("1")), System::ArgumentOutOfRangeException);
    EXPECT_THROW((void)Decimal2Converter().From(QStringLiteral("12a45")), System::FormatException);
    EXPECT_EQ(Decimal2Converter().Nachkommastellen(), 2);
    // These decimal converters are read-only: the query answers false, and calling To regardless
    // throws.
    EXPECT_FALSE(Decimal2Converter().CanConvertTo());
    EXPECT_THROW((void)Decimal2Converter().To(Decimal::One, 4), System::NotImplementedException);

    // The inserted point is the decimal point in every culture, also where "." groups digits.
    for (const char* culture : {"en_US", "de_DE"}) {
        SCOPED_TRACE(culture);
        ScopedCulture scoped(QString::fromUtf8(culture));
        EXPECT_DOUBLE_EQ(Double2Converter().From(QStringLiteral("12345")), 123.45);
        EXPECT_DOUBLE_EQ(Double3Converter().From(QStringLiteral("12345")), 12.345);
        EXPECT_DOUBLE_EQ(Double6Converter().From(QStringLiteral("1234567")), 1.234567);
    }
    EXPECT_EQ(Double3Converter().NachkommaStellen(), 3);
    EXPECT_EQ(Double2Converter().To(1.5, 4), QStringLiteral(""));
    EXPECT_THROW((void)Double2Converter().From(QStringLiteral("5")), System::ArgumentOutOfRangeException);
}

TEST(FixedWidthConvertersTest, TextsAreTrimmedAndPadded)
{
    const StringConverter converter;
    // Tabs are trimmed as well as blanks, and a field of blanks alone becomes empty text.
    EXPECT_EQ(converter.From(QStringLiteral("  ABC \t")), QStringLiteral("ABC"));
    EXPECT_EQ(converter.From(QStringLiteral("   ")), QStringLiteral(""));
    EXPECT_EQ(converter.To(QStringLiteral("AB"), 4), QStringLiteral("AB  "));
    EXPECT_EQ(converter.To(QStringLiteral("  "), 3), QStringLiteral("   "));
    EXPECT_EQ(converter.To(QString(), 0), QStringLiteral(""));
}

TEST(FixedWidthConvertersTest, Dates)
{
    const DateTimeOffsetConverter converter;
    const NullableDateTimeOffsetConverter nullable;
    const DateTimeOffset may10(System::DateTime(2020, 5, 10));
    EXPECT_TRUE(converter.From(QStringLiteral("20200510")).EqualsExact(may10));
    EXPECT_EQ(converter.From(QStringLiteral("20200510")).TimeOfDay(), System::TimeSpan::Zero);
    // Eight zeros, empty text and a null string all mean "no date", which the plain converter
    // expresses as the smallest date and the nullable one as an empty optional.
    EXPECT_TRUE(converter.From(QStringLiteral("00000000")).EqualsExact(DateTimeOffset::MinValue));
    EXPECT_TRUE(converter.From(QStringLiteral("")).EqualsExact(DateTimeOffset::MinValue));
    EXPECT_TRUE(converter.From(QString()).EqualsExact(DateTimeOffset::MinValue));
    EXPECT_EQ(nullable.From(QStringLiteral("20200510")), may10);
    for (const char* none : {"00000000", "", "        "})
        EXPECT_EQ(nullable.From(QString::fromUtf8(none)), std::nullopt) << none;

    // In turn: seven digits, nine digits, month 13, 30 February, separators, a leading blank, and
    // all blanks. The last three have the right length of eight, so length alone is not enough.
    // All blanks fail only here; the nullable converter takes them as no date.
    for (const char* bad : {"2020051", "202005101", "20201301", "20200230", "2020-5-1", " 0200510", "        "}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)converter.From(QString::fromUtf8(bad)), System::FormatException);
    }
    EXPECT_THROW((void)nullable.From(QStringLiteral("20201301")), System::FormatException);
    EXPECT_THROW((void)converter.To(may10, 8), System::NotImplementedException);
    EXPECT_TRUE(converter.CanConvertTo());
    EXPECT_FALSE(nullable.CanConvertTo());
}

TEST(FixedWidthConvertersTest, TheMapHoldsOneConverterPerType)
{
    const auto& converters = ConverterMap::Converters();
    std::vector<std::type_index> types;
    for (const auto& [type, converter] : converters) {
        types.push_back(type);
        EXPECT_EQ(std::type_index(converter->ValueType()), type);
        EXPECT_TRUE(converter->CanConvertFrom());
    }
    // The comparison includes order, so adding, removing or moving an entry of the map means
    // changing this list.
    EXPECT_EQ(types, (std::vector<std::type_index>{typeid(bool), typeid(std::int32_t), typeid(std::optional<std::int32_t>),
                                                   typeid(QString), typeid(double), typeid(std::int64_t),
                                                   typeid(DateTimeOffset), typeid(std::optional<DateTimeOffset>)}));

    enum class Grade { A = 1 };
    // An enumeration without a stated underlying type uses int, and it gets the very converter
    // registered for 32-bit integers. Decimal has no entry, so the lookup throws.
    EXPECT_EQ(ConverterMap::GetForType<Grade>(), ConverterMap::GetForType<std::int32_t>());
    EXPECT_THROW((void)ConverterMap::GetForType<Decimal>(), System::KeyNotFoundException);
}

} // namespace
