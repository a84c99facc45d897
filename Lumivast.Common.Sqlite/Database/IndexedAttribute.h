#pragma once

#include <QString>

namespace Lumivast::Common::Sqlite::Database {

//! One index a column takes part in: the index name (none: "<table>_<column>"), the column's
//! position in it, and whether the index is unique.
struct IndexedAttribute
{
    QString Name;
    int Order = 0;
    bool Unique = false;
};

} // namespace Lumivast::Common::Sqlite::Database
