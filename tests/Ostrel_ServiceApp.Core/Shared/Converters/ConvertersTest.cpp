/*
 * Pins down three value converters used for display: adding an offset to an integer, turning the
 * absence of a value into visibility, and negating a bool. Each takes a QVariant and converts in
 * one direction only, so ConvertBack throws for all three. Input of an unsuitable type doesn't
 * raise an error in the adding converter, which hands the value back unchanged.
 */
#include "Ostrel_ServiceApp.Core/Shared/Converters/AddIntValueToIntConverter.h"
#include "Ostrel_ServiceApp.Core/Shared/Converters/InverseBoolConverter.h"
#include "Ostrel_ServiceApp.Core/Shared/Converters/NullVisibilityConverter.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QObject>

#include <gtest/gtest.h>

#include <climits>

using namespace Ostrel_ServiceApp::Core::Shared::Converters;
using Lumivast::Common::System::NotImplementedException;

TEST(AddIntValueToIntConverterTest, AddsOnlyAnIntegerParameterToAnIntegerValue)
{
    struct Case
    {
        const char* name;
        QVariant value;
        QVariant parameter;
        QVariant expected;
    };
    // The parameter may be text or a number, but the value must be an int: text "3" and a 64-bit 3
    // come back as they are. A sum past the range wraps, so INT_MAX plus 1 gives INT_MIN.
    const Case cases[] = {
        {"sum", QVariant(3), QVariant(QStringLiteral("1")), QVariant(4)},
        {"negative parameter", QVariant(3), QVariant(QStringLiteral("-5")), QVariant(-2)},
        {"parameter as a number", QVariant(3), QVariant(2), QVariant(5)},
        {"parameter no integer", QVariant(3), QVariant(QStringLiteral("x")), QVariant(3)},
        {"no parameter", QVariant(3), QVariant(), QVariant(3)},
        {"text as value", QVariant(QStringLiteral("3")), QVariant(QStringLiteral("1")),
         QVariant(QStringLiteral("3"))},
        {"64-bit value", QVariant(qint64(3)), QVariant(QStringLiteral("1")), QVariant(qint64(3))},
        {"wraps round", QVariant(INT_MAX), QVariant(QStringLiteral("1")), QVariant(INT_MIN)},
    };
    // Both settings of Inverse run through the same cases, because the flag has no effect on the
    // sum.
    for (const bool inverse : {false, true}) {
        AddIntValueToIntConverter converter;
        converter.Inverse = inverse;
        for (const Case& c : cases) {
            const QVariant result = converter.Convert(c.value, c.parameter);
            // The type is compared separately because QVariant equality converts between number
            // types, so an int 3 would pass for a 64-bit 3.
            EXPECT_EQ(result.typeId(), c.expected.typeId()) << c.name;
            EXPECT_EQ(result, c.expected) << c.name;
        }
    }
}

TEST(NullVisibilityConverterTest, VisibleForNoneUnlessInverse)
{
    QObject object;
    NullVisibilityConverter converter;
    EXPECT_TRUE(converter.Convert(QVariant()));
    // A QVariant holding a null object pointer is itself valid, yet it counts as no value. Empty
    // text and 0 below count as values.
    EXPECT_TRUE(converter.Convert(QVariant::fromValue(static_cast<QObject*>(nullptr))));
    EXPECT_FALSE(converter.Convert(QVariant(QStringLiteral(""))));
    EXPECT_FALSE(converter.Convert(QVariant::fromValue(&object)));
    EXPECT_FALSE(converter.Convert(QVariant(0)));

    converter.Inverse = true;
    EXPECT_FALSE(converter.Convert(QVariant()));
    EXPECT_TRUE(converter.Convert(QVariant(QStringLiteral(""))));
}

TEST(ConvertersTest, InverseBoolNegatesAndNoConverterConvertsBack)
{
    const InverseBoolConverter inverse;
    EXPECT_FALSE(inverse.Convert(QVariant(true)));
    EXPECT_TRUE(inverse.Convert(QVariant(false)));

    EXPECT_THROW((void)inverse.ConvertBack(QVariant(true)), NotImplementedException);
    EXPECT_THROW((void)NullVisibilityConverter().ConvertBack(QVariant(true)), NotImplementedException);
    EXPECT_THROW((void)AddIntValueToIntConverter().ConvertBack(QVariant(1), QVariant()), NotImplementedException);
}
