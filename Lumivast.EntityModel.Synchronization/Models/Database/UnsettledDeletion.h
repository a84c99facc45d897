#pragma once

#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/System/DateTime.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

namespace Lumivast::EntityModel::Synchronization::Models::Database {

//! A local deletion of a row whose create was sent and never confirmed. The create may still be
//! on its way and land on the server after the deletion was answered (a DELETE of a row the
//! server does not hold yet settles nothing), so the id is kept until the server reports the row
//! deleted; a download or repair that meanwhile brings the row live stores it as a deletion
//! again. Bookkeeping of this device only, never synchronised. One row per deleted row, keyed by
//! its Id.
struct UnsettledDeletion
{
    QUuid RowId;
    //! The table of the deleted row.
    QString TableName;
    //! When the row was deleted here (UTC): every create of it was sent before.
    Common::System::DateTime DeletedAt;
};
BOOST_DESCRIBE_STRUCT(UnsettledDeletion, (), (RowId, TableName, DeletedAt))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Synchronization::Models::Database::UnsettledDeletion>
{
    static TableAnnotations Annotations()
    {
        using T = Lumivast::EntityModel::Synchronization::Models::Database::UnsettledDeletion;
        return TableAnnotations().Table(QString()).PrimaryKey(&T::RowId);
    }
};
