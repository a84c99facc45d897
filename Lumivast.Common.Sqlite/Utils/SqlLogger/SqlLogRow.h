#pragma once

#include "Lumivast.Common.Sqlite/Database/TableMapping.h"

#include <memory>

namespace Lumivast::Common::Sqlite::Utils::SqlLogger {

//! One row for the SQL log target to insert: a record of any mapped type, with its mapping.
struct SqlLogRow
{
    template <typename T>
    [[nodiscard]] static SqlLogRow Of(std::shared_ptr<T> record)
    {
        return SqlLogRow{std::move(record), Database::TableMapping::Get<T>()};
    }

    std::shared_ptr<void> Record;
    std::shared_ptr<const Database::TableMapping> Mapping;
};

} // namespace Lumivast::Common::Sqlite::Utils::SqlLogger
