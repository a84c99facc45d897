#pragma once

#include "Lumivast.Common.Sqlite/Database/detail/DeferredRows.h"
#include "Lumivast.Common/Linq/PullIterator.h"

#include <memory>

namespace Lumivast::Common::Sqlite::Database {

//! The rows of a query read one per enumeration step: an input range of new records. The
//! statement stays in use until the result is destroyed; use it under the connection's lock and
//! destroy it before the connection closes.
template <typename T>
class DeferredQueryResult
{
public:
    using iterator = Common::Linq::PullIterator<DeferredQueryResult, std::shared_ptr<T>>;

    DeferredQueryResult(SQLiteConnection& connection, std::shared_ptr<const TableMapping> map,
                        QString sql, std::vector<SqlValue> args)
        : _rows(connection, std::move(map), std::move(sql), std::move(args))
    {
    }

    //! Starts the enumeration; a result can be enumerated once.
    [[nodiscard]] iterator begin() { return iterator(this); }
    [[nodiscard]] iterator end() { return iterator(); }

private:
    friend iterator;

    bool Next(std::shared_ptr<T>& current)
    {
        current = std::static_pointer_cast<T>(_rows.Next());
        return current != nullptr;
    }

    detail::DeferredRows _rows;
};

} // namespace Lumivast::Common::Sqlite::Database
