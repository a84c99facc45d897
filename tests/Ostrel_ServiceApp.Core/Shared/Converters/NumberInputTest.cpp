#include "Ostrel_ServiceApp.Core/Shared/Converters/NumberInput.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using Ostrel_ServiceApp::Core::Shared::Converters::NumberInput;
using Kind = NumberInput::ReadingKind;

namespace {

struct Case
{
    const char* Typed;
    int Decimals;
    Kind Expected;
    double Value = 0;
};

void Check(const Case& c, const QString& unit)
{
    const NumberInput::Reading reading = NumberInput::Read(QString::fromUtf8(c.Typed), c.Decimals, unit);
    EXPECT_EQ(reading.Kind, c.Expected) << '"' << c.Typed << '"';
    if (c.Expected == Kind::Number) {
        EXPECT_DOUBLE_EQ(reading.Value, c.Value) << '"' << c.Typed << '"';
    }
}

} // namespace

// What a technician types and the number it stands for: the German form, "." as the decimal
// point where no comma is typed, and "." grouping digits beside a comma or more than once.
TEST(NumberInputTest, ReadsTheGermanFormAndAPointAsTheDecimalPointWithoutAComma)
{
    const Case cases[] = {
        // Without a comma a single "." is the decimal point.
        {"0.75", 3, Kind::Number, 0.75},
        {"0.750", 3, Kind::Number, 0.75},
        {"1.5", 3, Kind::Number, 1.5},
        {"1.234", 3, Kind::Number, 1.234},
        {".5", 2, Kind::Number, 0.5},
        {"5.", 2, Kind::Number, 5},
        {"-0.5", 2, Kind::Number, -0.5},
        // The German form: a decimal comma, "." grouping the digits before it in threes.
        {"0,75", 3, Kind::Number, 0.75},
        {"2,5", 2, Kind::Number, 2.5},
        {"1.234,5", 3, Kind::Number, 1234.5},
        {"12.345.678,9", 1, Kind::Number, 12345678.9},
        {",5", 2, Kind::Number, 0.5},
        {"3,", 2, Kind::Number, 3},
        {"-1.234,5", 1, Kind::Number, -1234.5},
        // More than one "." without a comma: grouping.
        {"1.234.567", 0, Kind::Number, 1234567},
        // Whole numbers, blanks around, the unit after the number.
        {"12", 0, Kind::Number, 12},
        {"  7  ", 0, Kind::Number, 7},
        {"2,50 bar", 2, Kind::Number, 2.5},
        {"2,50bar", 2, Kind::Number, 2.5},
        {"0", 2, Kind::Number, 0},
        {"-0", 2, Kind::Number, 0},
        // More digits than the box holds are rounded to its digits.
        {"2,1236", 3, Kind::Number, 2.124},
        {"2.1236", 3, Kind::Number, 2.124},
        {"1.5", 0, Kind::Number, 2},
        {"1,4", 0, Kind::Number, 1},
        // Nothing typed: no number, the value is absent.
        {"", 2, Kind::Empty},
        {"   ", 2, Kind::Empty},
        {"bar", 2, Kind::Empty},
        // Texts that are no number, never guessed at.
        {"1.2.3", 3, Kind::NoNumber},
        {"12.34,5", 3, Kind::NoNumber},
        {"1.2345,6", 3, Kind::NoNumber},
        {".234.567", 0, Kind::NoNumber},
        {"1..234", 0, Kind::NoNumber},
        {"1,2,3", 3, Kind::NoNumber},
        {"1,2.5", 3, Kind::NoNumber},
        {".", 2, Kind::NoNumber},
        {",", 2, Kind::NoNumber},
        {"-", 2, Kind::NoNumber},
        {"--5", 2, Kind::NoNumber},
        {"+5", 2, Kind::NoNumber},
        {"5-", 2, Kind::NoNumber},
        {"1 234", 0, Kind::NoNumber},
        {"abc", 2, Kind::NoNumber},
        {"1e3", 2, Kind::NoNumber},
        {"2,5 mm", 2, Kind::NoNumber},
        {"١٢", 0, Kind::NoNumber},
    };
    for (const Case& c : cases)
        Check(c, QStringLiteral("bar"));
}

// The reading is the application's own: the process's locale (English here, German in the
// application) changes nothing.
TEST(NumberInputTest, TheLocaleChangesNothing)
{
    const QLocale previous;
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const Case& c : {Case{"0.75", 3, Kind::Number, 0.75}, Case{"1.234,5", 3, Kind::Number, 1234.5},
                              Case{"1,234.5", 3, Kind::NoNumber}})
            Check(c, QString());
    }
    QLocale::setDefault(previous);
}

// The pages' face of it: undefined for nothing typed, NaN for no number, else the number.
TEST(NumberInputTest, ThePagesGetUndefinedNaNOrTheNumber)
{
    const NumberInput input;
    EXPECT_FALSE(input.read(QStringLiteral(" "), 2, QStringLiteral("bar")).isValid());
    EXPECT_TRUE(std::isnan(input.read(QStringLiteral("1.2.3"), 2, QString()).toDouble()));
    EXPECT_DOUBLE_EQ(input.read(QStringLiteral("0.750"), 3, QStringLiteral("mm")).toDouble(), 0.75);
}
