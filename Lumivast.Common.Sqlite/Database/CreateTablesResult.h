#pragma once

#include "Lumivast.Common.Sqlite/Database/CreateFlags.h"
#include "Lumivast.Common.Sqlite/Database/RecordType.h"

#include <map>

namespace Lumivast::Common::Sqlite::Database {

//! What creating tables did, per record type (created or migrated).
struct CreateTablesResult
{
    std::map<RecordType, CreateTableResult> Results;
};

} // namespace Lumivast::Common::Sqlite::Database
