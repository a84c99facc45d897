#pragma once

#include "Lumivast.Common.Sqlite/Database/TableAnnotations.h"

namespace Lumivast::Common::Sqlite::Database {

//! The table annotations of a record type. A record is a plain struct described with
//! BOOST_DESCRIBE_STRUCT (base members first); its columns are its described public members.
//! Specialise this template beside the record to annotate it:
//!
//!     template <> struct Lumivast::Common::Sqlite::Database::TableTraits<Mould>
//!     {
//!         static TableAnnotations Annotations()
//!         {
//!             return TableAnnotations().Table(QStringLiteral("Mould")).PrimaryKey(&Mould::Id);
//!         }
//!     };
//!
//! Without a specialisation a record maps to a table named after its class, with no primary key.
template <typename T>
struct TableTraits
{
    static TableAnnotations Annotations() { return {}; }
};

} // namespace Lumivast::Common::Sqlite::Database
