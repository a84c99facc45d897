#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/SyncEntity.h"

#include "Lumivast.BlobStorage/Models/IBlob.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization::Models::Database::Blob {

//! The row of an attachment (a photo): the file's media type, its CRC-32 checksum and its size as
//! its creator stated them. The file itself lies in the blob folder under the row's id and travels
//! separately. Synchronised like every record; held as std::shared_ptr.
struct Blob : public SyncEntity, public BlobStorage::Models::IBlob<QUuid>
{
    QString Mimetype;
    //! Eight lower-case hexadecimal digits.
    QString Checksum;
    //! The file's length in bytes; nothing checks it.
    std::int64_t Size = 0;

    [[nodiscard]] QUuid GetId() const override { return Id; }
    void SetId(QUuid id) override { Id = id; }
    [[nodiscard]] QString GetChecksum() const override { return Checksum; }
    void SetChecksum(QString checksum) override { Checksum = std::move(checksum); }
    [[nodiscard]] QString GetMimetype() const override { return Mimetype; }
    void SetMimetype(QString mimetype) override { Mimetype = std::move(mimetype); }

    //! The row's text form, for both contracts.
    [[nodiscard]] QString ToString() const override { return SyncEntity::ToString(); }
};
BOOST_DESCRIBE_STRUCT(Blob, (SyncEntity), (Mimetype, Checksum, Size))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::Blob

//! JSON: "mimetype", "checkSum" and "size", each optional when a row is read.
template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Lumivast::EntityModel::Synchronization::Models::Database::Blob::Blob>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "Mimetype", .Key = "mimetype"},
        {.Member = "Checksum", .Key = "checkSum"},
        {.Member = "Size", .Key = "size"},
    };
};
