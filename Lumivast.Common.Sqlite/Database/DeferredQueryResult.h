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
        : _guard()
        , _rows(connection, std::move(map), std::move(sql), std::move(args))
    {
    }

    //! Keeps `guard` (a held lock, for instance) until the result is destroyed, after the
    //! statement has been given back.
    void KeepWhileAlive(std::shared_ptr<void> guard) { _guard = std::move(guard); }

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

    // Declared first: destroyed after the rows.
    std::shared_ptr<void> _guard;
    detail::DeferredRows _rows;
};

} // namespace Lumivast::Common::Sqlite::Database
