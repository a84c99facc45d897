#pragma once

#include "Lumivast.Common.Sqlite/Database/DeferredQueryResult.h"
#include "Lumivast.Common/Linq/PullIterator.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Lumivast::EntityModel::Sqlite::Queries {

//! The rows of one run of a table query as an input range of records: either all read before
//! the first is handed out, or (for a deferred query) read one per step. A deferred enumeration
//! keeps its statement in use until it is destroyed: use it under the connection's lock and
//! destroy it before the connection closes. Enumerable once.
template <typename T>
class QueryEnumeration
{
public:
    using iterator = Common::Linq::PullIterator<QueryEnumeration, std::shared_ptr<T>>;

    explicit QueryEnumeration(std::vector<std::shared_ptr<T>> rows) : _rows(std::move(rows)) {}
    explicit QueryEnumeration(Common::Sqlite::Database::DeferredQueryResult<T> rows) : _deferred(std::move(rows)) {}

    QueryEnumeration(const QueryEnumeration&) = delete;
    QueryEnumeration& operator=(const QueryEnumeration&) = delete;
    QueryEnumeration(QueryEnumeration&&) noexcept = default;
    QueryEnumeration& operator=(QueryEnumeration&&) noexcept = default;

    [[nodiscard]] iterator begin() { return iterator(this); }
    [[nodiscard]] iterator end() { return iterator(); }

private:
    friend iterator;

    bool Next(std::shared_ptr<T>& current)
    {
        if (!_deferred) {
            if (_index >= _rows.size())
                return false;
            current = _rows[_index++];
            return true;
        }
        if (!_position)
            _position = _deferred->begin();
        else
            ++*_position;
        if (*_position == _deferred->end())
            return false;
        current = **_position;
        return true;
    }

    std::vector<std::shared_ptr<T>> _rows;
    std::size_t _index = 0;
    std::optional<Common::Sqlite::Database::DeferredQueryResult<T>> _deferred;
    std::optional<typename Common::Sqlite::Database::DeferredQueryResult<T>::iterator> _position;
};

} // namespace Lumivast::EntityModel::Sqlite::Queries
