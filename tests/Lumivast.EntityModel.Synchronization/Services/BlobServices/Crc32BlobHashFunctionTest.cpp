/*
 * Checks the CRC-32 file hash against fixed digests and against a second, table-free computation
 * of the same checksum. Inputs go through a temporary folder because the hash works on file paths,
 * and the asynchronous ComputeHash has to agree with the static ComputeHashInternal for the same
 * path. A second test covers file access: a file without write permission still hashes, and a
 * missing one makes the task fail.
 */
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryBlobFolder.h"

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/Crc32BlobHashFunction.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QFile>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing {
namespace {

using Lumivast::Testing::TemporaryBlobFolder;
using Lumivast::Testing::WaitFor;

// The reflected CRC-32 bit by bit, as a reference for inputs without a published value.
QString BitwiseCrc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended, which would flip the upper
        // 24 bits of the register.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1u) ? 0xEDB88320u : 0u);
    }
    // Padding to eight digits keeps leading zeros. With no input the register is still 0xFFFFFFFF,
    // the final inversion gives 0, and the result is "00000000".
    return QStringLiteral("%1").arg(crc ^ 0xFFFFFFFFu, 8, 16, QChar(u'0'));
}

TEST(Crc32BlobHashFunctionTest, GivesTheCrc32AsEightLowerCaseHexDigits)
{
    struct Case
    {
        const char* Name;
        QByteArray Content;
        QString Expected;
    };
    QByteArray large;
    for (int i = 0; i < 200000; ++i)
        large += char(i * 7);
    const Case cases[] = {
        {"check value", QByteArray("123456789"), QStringLiteral("cbf43926")},
        {"empty", QByteArray(), QStringLiteral("00000000")},
        {"leading zero digit", QByteArray("a"), QStringLiteral("e8b7be43")},
        {"sentence", QByteArray("The quick brown fox jumps over the lazy dog"), QStringLiteral("414fa339")},
        // Spans several read blocks, so the blocks must be chained.
        {"several blocks", large, BitwiseCrc32(large)},
    };
    TemporaryBlobFolder folder;
    Crc32BlobHashFunction hash;
    for (const Case& c : cases) {
        folder.Write(QString::fromLatin1(c.Name), c.Content);
        const QString path = folder.FilePath(QString::fromLatin1(c.Name));
        const QString computed = WaitFor(hash.ComputeHash(path));
        EXPECT_EQ(computed, Crc32BlobHashFunction::ComputeHashInternal(path)) << c.Name;
        EXPECT_EQ(computed.size(), 8) << c.Name;
        EXPECT_EQ(computed, c.Expected) << c.Name;
        EXPECT_EQ(computed, BitwiseCrc32(c.Content)) << c.Name;
    }
    // The explicit length of 4 is needed because the first byte is a NUL, which would otherwise
    // end the literal. Each byte gives two digits in the given order, so 0x0a becomes "0a".
    EXPECT_EQ(Crc32BlobHashFunction::CrcToString(QByteArray("\x00\x0a\xff\x10", 4)), QStringLiteral("000aff10"));
}

TEST(Crc32BlobHashFunctionTest, HashesReadOnlyFilesAndFailsForAMissingOne)
{
    TemporaryBlobFolder folder;
    folder.Write(QStringLiteral("photo"), QByteArray("123456789"));
    const QString path = folder.FilePath(QStringLiteral("photo"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Crc32BlobHashFunction hash;
    EXPECT_EQ(WaitFor(hash.ComputeHash(path)), QStringLiteral("cbf43926"));

    const auto failure = Lumivast::Testing::WaitForFailure(hash.ComputeHash(folder.FilePath(QStringLiteral("none"))));
    EXPECT_TRUE(Lumivast::Testing::Holds<Common::System::FileNotFoundException>(failure));
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing
