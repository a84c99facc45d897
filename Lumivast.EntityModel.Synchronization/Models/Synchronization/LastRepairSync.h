#pragma once

#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/System/DateTime.h"

#include <boost/describe.hpp>

#include <QString>

#include <optional>
#include <typeindex>
#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization::Models::Synchronization {

//! When the identity (repair) synchronisation last stamped a record type; one row per type in
//! the user's database, keyed by the type's stable full name. A name that no registered type
//! carries stays as it is (so the row can still be deleted); its SyncType is none.
struct LastRepairSync
{
    QString TypeName;
    Common::System::DateTime LasRepairedAt;

    //! The record type the row names, looked up in SyncTypeRegistry; none for an unknown name.
    [[nodiscard]] std::optional<std::type_index> SyncType() const;
    //! Names the type by its full name; null clears the name.
    void SetSyncType(const std::type_info* type);
};
BOOST_DESCRIBE_STRUCT(LastRepairSync, (), (TypeName, LasRepairedAt))

} // namespace Lumivast::EntityModel::Synchronization::Models::Synchronization

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Synchronization::Models::Synchronization::LastRepairSync>
{
    static TableAnnotations Annotations()
    {
        using T = Lumivast::EntityModel::Synchronization::Models::Synchronization::LastRepairSync;
        return TableAnnotations().Table(QString()).PrimaryKey(&T::TypeName);
    }
};
