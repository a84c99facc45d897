#pragma once

#include "Lumivast.Common.Sqlite/Database/CreateFlags.h"
#include "Lumivast.Common.Sqlite/Database/RecordType.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnection.h"

namespace Lumivast::Common::Sqlite::Extensions {

class SqliteConnectionExtensions
{
public:
    SqliteConnectionExtensions() = delete;

    //! Creates the table of the type with one table-level primary key over all its primary-key
    //! columns, unless the table exists (an existing table is left as it is, no columns are
    //! added); then creates the indexes it lacks, in both cases. Fails with an Exception "Cannot
    //! create a table without columns (does '{type}' have public properties?)" for a type
    //! without columns, and "All the columns in an index must have the same value for their
    //! Unique property" before any index is created. Run it under the connection's lock when the
    //! connection is shared.
    static void CreateCompositePrimaryKeyTable(Database::SQLiteConnection& connection, const Database::RecordType& ty,
                                               Database::CreateFlags createFlags = Database::CreateFlag::None);
    template <typename T>
    static void CreateCompositePrimaryKeyTable(Database::SQLiteConnection& connection,
                                               Database::CreateFlags createFlags = Database::CreateFlag::None)
    {
        CreateCompositePrimaryKeyTable(connection, Database::RecordType::Of<T>(), createFlags);
    }
};

} // namespace Lumivast::Common::Sqlite::Extensions
