/*
 * Checks the numeric and date helpers by comparing fixed inputs with hand-worked results. Most
 * tests walk a small table of cases and stream the input into the failure message, so a broken row
 * can be told from its neighbours. Decimal inputs are built from text through one helper, which
 * keeps them exact. The tests share no state and can run in any order.
 */
#include "Lumivast.Common/Extensions/DateTimeOffsetExtensions.h"
#include "Lumivast.Common/Extensions/DecimalExtensions.h"
#include "Lumivast.Common/Extensions/PrimitiveTypesConversionExtensions.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Lumivast::Common::Extensions::DateTimeOffsetExtensions;
using Lumivast::Common::Extensions::DecimalExtensions;
using Lumivast::Common::Extensions::PrimitiveTypesConversionExtensions;
using Lumivast::Common::Types::Decimal;
namespace System = Lumivast::Common::System;

namespace {

// Going through text keeps a value such as 1.005 exact; a double literal could only hold a
// neighbour of it and would blur the limits tested below.
Decimal D(const char* text)
{
    return Decimal::Parse(QString::fromLatin1(text));
}

TEST(PrimitiveTypesConversionExtensionsTest, RoundsHalfAwayFromZero)
{
    struct Case
    {
        double value;
        int integer;
        int byte;
    };
    // ToByte rounds first and then keeps the low eight bits instead of clamping: 300.2 becomes 300
    // and then 300 - 256 = 44, -2.5 becomes -3 and then 253, and 255.5 becomes 256 and then 0.
    for (const Case& c : {Case{2.5, 3, 3}, Case{-2.5, -3, 253}, Case{2.4999, 2, 2},
                          Case{0.0, 0, 0}, Case{-0.4, 0, 0}, Case{300.2, 300, 44},
                          Case{255.5, 256, 0}, Case{254.5, 255, 255}, Case{-1.2, -1, 255},
                          Case{2147483647.4, 2147483647, 255}}) {
        EXPECT_EQ(PrimitiveTypesConversionExtensions::ToInt(c.value), c.integer) << c.value;
        EXPECT_EQ(PrimitiveTypesConversionExtensions::ToByte(c.value), c.byte) << c.value;
    }
    EXPECT_EQ(PrimitiveTypesConversionExtensions::ToInt(1.5F), 2);
    // The half rounds away from zero to -1, which wraps to 255.
    EXPECT_EQ(PrimitiveTypesConversionExtensions::ToByte(-0.5F), 255);
}

TEST(PrimitiveTypesConversionExtensionsTest, NaNAndOutOfRangeFailInsteadOfCasting)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)PrimitiveTypesConversionExtensions::ToInt(nan), System::ArithmeticException);
    EXPECT_THROW((void)PrimitiveTypesConversionExtensions::ToByte(float(nan)),
                 System::ArithmeticException);
    // The range is judged after rounding: 2147483647.5 becomes 2147483648, one above the largest
    // int, while 2147483647.4 in the table above still fits. Infinities count as overflow, unlike
    // NaN.
    for (const double value : {2147483647.5, -2147483648.5, 1e300, double(INFINITY), -double(INFINITY)}) {
        EXPECT_THROW((void)PrimitiveTypesConversionExtensions::ToInt(value), System::OverflowException)
            << value;
    }
    EXPECT_THROW((void)PrimitiveTypesConversionExtensions::ToInt(3e9F), System::OverflowException);
    // Rounds to the smallest int. The expected value is written as a difference because 2147483648
    // does not fit an int, so negating that literal would give a wider type.
    EXPECT_EQ(PrimitiveTypesConversionExtensions::ToInt(-2147483648.4), -2147483647 - 1);
}

TEST(PrimitiveTypesConversionExtensionsTest, GetSquaredDistance)
{
    EXPECT_EQ(PrimitiveTypesConversionExtensions::GetSquaredDistance(10, 13), 9);
    EXPECT_EQ(PrimitiveTypesConversionExtensions::GetSquaredDistance(13, 10), 9);
    // The largest distance between two byte values gives 255 * 255 = 65025, so the result must be
    // wider than a byte.
    EXPECT_EQ(PrimitiveTypesConversionExtensions::GetSquaredDistance(0, 255), 65025);
}

TEST(DecimalExtensionsTest, Percentages)
{
    EXPECT_EQ(DecimalExtensions::PercentOf(D("15"), D("200")), D("30"));
    EXPECT_EQ(DecimalExtensions::PercentOf(D("12.5"), D("80")), D("10"));
    EXPECT_EQ(DecimalExtensions::IsHowMuchPercentOf(D("30"), D("200")), D("15"));
    // Compared as text to pin the digits. The final zero shows that the division comes first: 1/3
    // is cut to 28 places and only then multiplied by 100.
    EXPECT_EQ(DecimalExtensions::IsHowMuchPercentOf(D("1"), D("3")).ToString(),
              QStringLiteral("33.333333333333333333333333330"));
    EXPECT_THROW((void)DecimalExtensions::IsHowMuchPercentOf(D("1"), D("0.00")),
                 System::DivideByZeroException);
}

TEST(DecimalExtensionsTest, IsNearlyInteger)
{
    struct Case
    {
        const char* number;
        bool expected;
    };
    // The cases put the limit at 0.005 from the nearest integer, with the limit itself included:
    // 1.005 passes, while 1.006 and 0.994 are both 0.006 away and fail.
    for (const Case& c : {Case{"1.004", true}, Case{"0.996", true}, Case{"1.005", true},
                          Case{"1.006", false}, Case{"2.5", false}, Case{"-3.001", true},
                          Case{"7", true}, Case{"0.994", false}, Case{"1.015", false}}) {
        EXPECT_EQ(DecimalExtensions::IsNearlyInteger(D(c.number)), c.expected) << c.number;
    }
}

TEST(DateTimeOffsetExtensionsTest, DayOffsetCountsFromMonday)
{
    // Sunday 0 ... Saturday 6 become Monday 0 ... Sunday 6.
    const int expected[] = {6, 0, 1, 2, 3, 4, 5};
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(DateTimeOffsetExtensions::DayOffset(day), expected[day]) << day;
    }
}

TEST(DateTimeOffsetExtensionsTest, Iso8601WeekNumbers)
{
    struct Case
    {
        int year, month, day;
        int week;
    };
    // An ISO week belongs to the year that holds its Thursday. 2021-01-01 is a Friday whose
    // Thursday is 2020-12-31, hence week 53; 2019-12-30 is a Monday whose Thursday is 2020-01-02,
    // hence week 1.
    for (const Case& c : {Case{2021, 1, 1, 53}, Case{2021, 1, 3, 53}, Case{2021, 1, 4, 1},
                          Case{2020, 12, 31, 53}, Case{2019, 12, 30, 1}, Case{2018, 12, 31, 1},
                          Case{2016, 1, 3, 53}, Case{2015, 12, 28, 53}, Case{2024, 6, 15, 24},
                          Case{2026, 12, 31, 53}, Case{2027, 1, 1, 53}, Case{2027, 1, 4, 1}}) {
        EXPECT_EQ(DateTimeOffsetExtensions::ToIso8601Weeknumber(
                      System::DateTime(c.year, c.month, c.day)),
                  c.week)
            << c.year << "-" << c.month << "-" << c.day;
    }
    // The clock time and the offset play no part: the date shown counts.
    EXPECT_EQ(DateTimeOffsetExtensions::ToIso8601Weeknumber(
                  System::DateTimeOffset(2021, 1, 3, 23, 30, 0, System::TimeSpan(-5, 0, 0))),
              53);
    // In UTC this is still 19:30 on Sunday 3 January, which would give week 53, so converting
    // before counting would fail here.
    EXPECT_EQ(DateTimeOffsetExtensions::ToIso8601Weeknumber(
                  System::DateTimeOffset(2021, 1, 4, 0, 30, 0, System::TimeSpan(5, 0, 0))),
              1);
    EXPECT_EQ(DateTimeOffsetExtensions::ToIso8601Weeknumber(System::DateTime(2021, 1, 3, 23, 59, 59)),
              53);
}

} // namespace
