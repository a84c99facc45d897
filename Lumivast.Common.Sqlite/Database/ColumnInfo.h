#pragma once

#include <QString>

namespace Lumivast::Common::Sqlite::Database {

//! One column of an existing table, as the table info reports it.
struct ColumnInfo
{
    QString Name;
    QString Type;
    bool NotNull = false;
    //! The column's position in the primary key (1-based), 0 when it is not part of it.
    int PrimaryKeyPosition = 0;
};

} // namespace Lumivast::Common::Sqlite::Database
