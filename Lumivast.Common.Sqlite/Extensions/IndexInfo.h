#pragma once

#include "Lumivast.Common.Sqlite/Extensions/IndexedColumn.h"

#include <QString>

#include <vector>

namespace Lumivast::Common::Sqlite::Extensions {

//! One index to create: its name, its table, whether it is unique, and its columns.
struct IndexInfo
{
    QString IndexName;
    QString TableName;
    bool Unique = false;
    std::vector<IndexedColumn> Columns;
};

} // namespace Lumivast::Common::Sqlite::Extensions
