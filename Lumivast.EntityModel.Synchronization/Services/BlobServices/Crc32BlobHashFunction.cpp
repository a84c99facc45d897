/*
 * Computes a file's checksum by streaming it through zlib's CRC-32 and writing the result as
 * hexadecimal text. The asynchronous entry hands the path to a background worker, which runs the
 * same synchronous chain a direct caller would use: read and hash, split into four bytes, format.
 */
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/Crc32BlobHashFunction.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Util/detail/RunInBackground.h"

#include <QFile>

#include <zlib.h>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices {

namespace {

// Large enough that a photo takes few reads, small enough for many hashes at once.
constexpr qint64 ReadBlockSize = 64 * 1024;

} // namespace

QCoro::Task<QString> Crc32BlobHashFunction::ComputeHash(QString filePath)
{
    // Shared with the worker's closure, which fills it; it is read only after the await.
    auto result = std::make_shared<QString>();
    auto work = [result, filePath = std::move(filePath)] { *result = ComputeHashInternal(filePath); };
    auto task = Common::Util::detail::RunInBackground(std::move(work));
    co_await std::move(task);
    co_return *result;
}

QString Crc32BlobHashFunction::ComputeHashInternal(const QString& filePath)
{
    return CrcToString(CreateHash(filePath));
}

QByteArray Crc32BlobHashFunction::CreateHash(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // Checked only after opening failed, to tell a missing file from an unreadable one.
        if (!file.exists())
            throw Common::System::FileNotFoundException(
                QStringLiteral("Could not find file '%1'.").arg(filePath));
        throw Common::System::IOException(
            QStringLiteral("Could not open file '%1': %2").arg(filePath, file.errorString()));
    }
    // Zlib's initial value is 0, so an empty file yields "00000000".
    uLong crc = crc32(0L, Z_NULL, 0);
    QByteArray buffer(ReadBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(buffer.data(), buffer.size());
        if (read < 0)
            throw Common::System::IOException(
                QStringLiteral("Could not read file '%1': %2").arg(filePath, file.errorString()));
        if (read == 0)
            break;
        // The running value makes block boundaries irrelevant: 100,000 bytes may arrive as 65,536
        // and then 34,464.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.constData()), uInt(read));
    }
    const quint32 value = quint32(crc);
    QByteArray bytes(4, Qt::Uninitialized);
    // Shifting fixes the byte order on any host: 0xCBF43926 becomes CB, F4, 39, 26.
    bytes[0] = char((value >> 24) & 0xFF);
    bytes[1] = char((value >> 16) & 0xFF);
    bytes[2] = char((value >> 8) & 0xFF);
    bytes[3] = char(value & 0xFF);
    return bytes;
}

QString Crc32BlobHashFunction::CrcToString(const QByteArray& crc)
{
    // Leading zeros are kept, so four bytes give eight digits.
    return QString::fromLatin1(crc.toHex());
}

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices
