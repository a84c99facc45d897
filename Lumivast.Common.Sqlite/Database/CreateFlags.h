#pragma once

#include <QFlags>

namespace Lumivast::Common::Sqlite::Database {

//! Options of a table mapping and of table creation.
enum class CreateFlag : int
{
    None = 0,
    //! The table is a full-text-search virtual table of version 3.
    FullTextSearch3 = 0x100,
    //! The table is a full-text-search virtual table of version 4.
    FullTextSearch4 = 0x200,
};
Q_DECLARE_FLAGS(CreateFlags, CreateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CreateFlags)

//! What creating a table did: created it, or added the columns it lacked.
enum class CreateTableResult
{
    Created,
    Migrated,
};

} // namespace Lumivast::Common::Sqlite::Database
