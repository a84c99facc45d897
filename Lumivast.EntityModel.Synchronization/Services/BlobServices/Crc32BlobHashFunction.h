#pragma once

#include "Lumivast.BlobStorage/Hashing/IBlobHashFunction.h"

#include <QByteArray>
#include <QString>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices {

//! The checksum of blob files: the CRC-32 of ISO 3309 / ITU-T V.42 (zlib's and PNG's) as eight
//! lower-case hexadecimal digits, "cbf43926" for the ASCII digits 1 to 9. Stateless; safe from any
//! thread.
class Crc32BlobHashFunction : public BlobStorage::Hashing::IBlobHashFunction
{
public:
    Crc32BlobHashFunction() = default;

    //! ComputeHashInternal on a thread of the global pool.
    [[nodiscard]] QCoro::Task<QString> ComputeHash(QString filePath) override;
    //! The checksum of the file, computed on the calling thread.
    [[nodiscard]] static QString ComputeHashInternal(const QString& filePath);
    //! The CRC-32 of the file's bytes, most significant byte first. The file is opened for reading
    //! only (others may read it meanwhile) and closed also on a failure; a missing file fails with
    //! FileNotFoundException, one that cannot be read with IOException.
    [[nodiscard]] static QByteArray CreateHash(const QString& filePath);
    //! Every byte as two lower-case hexadecimal digits, in order.
    [[nodiscard]] static QString CrcToString(const QByteArray& crc);
};

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices
