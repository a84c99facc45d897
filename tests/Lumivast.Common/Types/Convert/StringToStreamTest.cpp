/*
 * Checks that a string becomes an open stream holding its UTF-8 bytes, ready to be read from the
 * start; an empty string gives an empty stream, a null one throws.
 */
#include "Lumivast.Common/Types/Convert/StringToStream.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <gtest/gtest.h>

using Lumivast::Common::Types::Convert::StringToStream;

TEST(StringToStreamTest, HoldsUtf8WithoutByteOrderMarkAtPositionZero)
{
    // The literal is split before the e because e is a hexadecimal digit and would otherwise be
    // read as part of the preceding escape.
    const auto stream = StringToStream::ToStream(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
    ASSERT_TRUE(stream->isOpen());
    EXPECT_EQ(stream->pos(), 0);
    EXPECT_EQ(stream->readAll(), QByteArray("Gr\xC3\xBC\xC3\x9F" "e"));
    EXPECT_TRUE(stream->isWritable());

    EXPECT_EQ(StringToStream::ToStream(QStringLiteral(""))->size(), 0);
    EXPECT_THROW((void)StringToStream::ToStream(QString()),
                 Lumivast::Common::System::ArgumentNullException);
}
