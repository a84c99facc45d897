#pragma once

#include <QString>

#include <cstdint>

namespace Lumivast::Common::Sqlite::Extensions {

//! One column of an index to create: its position in the index, as annotated, and its name.
struct IndexedColumn
{
    std::int32_t Order = 0;
    QString ColumnName;
};

} // namespace Lumivast::Common::Sqlite::Extensions
