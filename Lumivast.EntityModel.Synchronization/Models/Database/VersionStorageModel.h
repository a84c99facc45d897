#pragma once

#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/System/TypeName.h"

#include <boost/describe.hpp>

#include <QString>

#include <cstdint>
#include <typeindex>

namespace Lumivast::EntityModel::Synchronization::Models::Database {

//! One row of the table "VersionStorageModel" of the user's database: the highest version
//! downloaded for a record type, keyed by the type's full name.
struct VersionStorageModel
{
    QString TypeName;
    std::int64_t Version = 0;

    //! The full name of a record type ("Ostrel_ServiceApp.Core....Mould").
    [[nodiscard]] static QString GetTypeId(std::type_index type) { return Common::System::FullTypeName(type); }
};
BOOST_DESCRIBE_STRUCT(VersionStorageModel, (), (TypeName, Version))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Synchronization::Models::Database::VersionStorageModel>
{
    using T = Lumivast::EntityModel::Synchronization::Models::Database::VersionStorageModel;
    static TableAnnotations Annotations()
    {
        return TableAnnotations().Table(QStringLiteral("VersionStorageModel")).PrimaryKey(&T::TypeName);
    }
};
