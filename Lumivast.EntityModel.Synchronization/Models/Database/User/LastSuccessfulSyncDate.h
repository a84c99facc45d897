/*
 * Keeps one timestamp per database by giving its record a key that cannot vary, so a newer time
 * replaces the older one instead of adding a row.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/SingleRowId.h"

#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/System/DateTime.h"

#include <boost/describe.hpp>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

//! The time of the last successful synchronisation, the single row of its table.
struct LastSuccessfulSyncDate
{
    // Assigning 5 here still leaves 0, so two records always share a key; storing the second needs
    // insert-or-replace, as a plain insert would break the primary key.
    SingleRowId Id;
    Common::System::DateTime Timestamp;
};
BOOST_DESCRIBE_STRUCT(LastSuccessfulSyncDate, (), (Id, Timestamp))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Synchronization::Models::Database::User::LastSuccessfulSyncDate>
{
    static TableAnnotations Annotations()
    {
        using T = Lumivast::EntityModel::Synchronization::Models::Database::User::LastSuccessfulSyncDate;
        return TableAnnotations().Table(QString()).PrimaryKey(&T::Id);
    }
};
