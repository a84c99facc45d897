#pragma once

#include "Lumivast.Common.Sqlite/Database/TableMapping.h"

#include <QString>

namespace Lumivast::Common::Sqlite::Extensions {

class TableMappingExtensions
{
public:
    TableMappingExtensions() = delete;

    //! The column name of the member's column; ArgumentException for a member without one.
    [[nodiscard]] static QString ColumnNameFromPropertyName(const Database::TableMapping& mapping, const QString& propertyName);
};

} // namespace Lumivast::Common::Sqlite::Extensions
