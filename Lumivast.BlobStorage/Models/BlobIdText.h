#pragma once

#include <QString>
#include <QUuid>

#include <concepts>

namespace Lumivast::BlobStorage::Models {

//! The text form of a blob id, which names the blob's file in a folder and ends its remote
//! location: a GUID in its 36-character lower-case form with hyphens, a text as it is, a number
//! in decimal digits.
inline QString BlobIdText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

inline QString BlobIdText(const QString& id)
{
    return id;
}

template <std::integral TId>
QString BlobIdText(TId id)
{
    return QString::number(id);
}

} // namespace Lumivast::BlobStorage::Models
