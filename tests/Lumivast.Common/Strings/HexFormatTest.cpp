/*
 * Checks that bytes become upper-case hex text, two digits each and in input order.
 */
#include "Lumivast.Common/Strings/HexFormat.h"

#include <gtest/gtest.h>

#include <array>

using Lumivast::Common::Strings::HexFormat;

TEST(HexFormatTest, TwoUpperCaseDigitsPerByte)
{
    const std::array<std::uint8_t, 3> bytes{10, 27, 255};
    EXPECT_EQ(HexFormat::StringFromBytes(bytes), QStringLiteral("0A1BFF"));
    // The explicit length keeps the leading zero byte, where a C string would end.
    EXPECT_EQ(HexFormat::StringFromBytes(QByteArray("\x00\x7f\x80", 3)), QStringLiteral("007F80"));
    EXPECT_EQ(HexFormat::StringFromBytes(QByteArray()), QStringLiteral(""));
}
