#pragma once

#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/System/TypeName.h"

#include <boost/describe.hpp>

#include <QString>

#include <cstdint>
#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization::Models::Database {

//! The highest downloaded version of one record type, one row per type in the user's database.
struct VersionStorageModel
{
    //! The record type's full name.
    QString TypeName;
    std::int64_t Version = 0;

    //! The name a record type is stored under: its full name.
    [[nodiscard]] static QString GetTypeId(const std::type_info& type) { return Common::System::FullTypeName(type); }
};
BOOST_DESCRIBE_STRUCT(VersionStorageModel, (), (TypeName, Version))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Synchronization::Models::Database::VersionStorageModel>
{
    static TableAnnotations Annotations()
    {
        using T = Lumivast::EntityModel::Synchronization::Models::Database::VersionStorageModel;
        return TableAnnotations().Table(QString()).PrimaryKey(&T::TypeName);
    }
};
