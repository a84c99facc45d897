#pragma once

#include "Lumivast.Common/System/TypeName.h"

#include <QString>

#include <typeinfo>

namespace Lumivast::BlobStorage::Models {

//! The contract of a blob record: its identifier, the checksum of its file and the media type of
//! its file. The media viewer chooses a viewer by the media type and hands blobs on to viewers
//! and loaders. The accessors carry Get/Set names so that a record implementing the contract can
//! keep public data members named Id, Checksum and Mimetype.
template <typename TId>
class IBlob
{
public:
    virtual ~IBlob() = default;

    [[nodiscard]] virtual TId GetId() const = 0;
    virtual void SetId(TId id) = 0;
    [[nodiscard]] virtual QString GetChecksum() const = 0;
    virtual void SetChecksum(QString checksum) = 0;
    //! The media type text of the blob's file ("image/jpeg").
    [[nodiscard]] virtual QString GetMimetype() const = 0;
    virtual void SetMimetype(QString mimetype) = 0;

    //! The text form that messages naming the blob use; by default its full type name.
    [[nodiscard]] virtual QString ToString() const
    {
        return Common::System::FullTypeName(typeid(*this));
    }

protected:
    IBlob() = default;
    IBlob(const IBlob&) = default;
    IBlob& operator=(const IBlob&) = default;
};

} // namespace Lumivast::BlobStorage::Models
