#pragma once

#include <QString>

namespace Lumivast::Common::Sqlite::Database {

//! One sort key of a table query: a column and its direction.
struct Ordering
{
    QString ColumnName;
    bool Ascending = true;
};

} // namespace Lumivast::Common::Sqlite::Database
