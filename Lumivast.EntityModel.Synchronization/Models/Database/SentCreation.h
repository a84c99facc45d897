#pragma once

#include "Lumivast.Common.Sqlite/Database/TableTraits.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

namespace Lumivast::EntityModel::Synchronization::Models::Database {

//! A create (POST) sent for a local row that still waits for its insertion to be confirmed. It is
//! written before the request goes out, so it outlives a lost reply and a killed process: the
//! server may hold the row although the device never heard so, and a local deletion of the row
//! must then reach the server. Bookkeeping of this device only, never synchronised; forgotten once
//! the row is no longer a pending insertion. One row per created row, keyed by its Id.
struct SentCreation
{
    QUuid RowId;
    //! The table of the created row.
    QString TableName;
    //! The fingerprint of the body of the first create sent for the row, kept through every
    //! retry: whether the row changed here since then. Null for a mark of an older build.
    QString FirstBodyHash;
};
BOOST_DESCRIBE_STRUCT(SentCreation, (), (RowId, TableName, FirstBodyHash))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Synchronization::Models::Database::SentCreation>
{
    static TableAnnotations Annotations()
    {
        using T = Lumivast::EntityModel::Synchronization::Models::Database::SentCreation;
        return TableAnnotations().Table(QString()).PrimaryKey(&T::RowId);
    }
};
