#pragma once

#include "Lumivast.Common.Sqlite/Database/DeferredQueryResult.h"

#include <cstddef>
#include <iterator>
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
    class iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::shared_ptr<T>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        iterator() = default;
        explicit iterator(QueryEnumeration* owner) : _owner(owner) { Advance(); }

        reference operator*() const { return _current; }
        pointer operator->() const { return &_current; }
        iterator& operator++()
        {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        bool operator==(const iterator& other) const noexcept { return _owner == other._owner; }

    private:
        void Advance()
        {
            if (!_owner->Next(_current))
                _owner = nullptr;
        }

        QueryEnumeration* _owner = nullptr;
        value_type _current;
    };

    explicit QueryEnumeration(std::vector<std::shared_ptr<T>> rows) : _rows(std::move(rows)) {}
    explicit QueryEnumeration(Common::Sqlite::Database::DeferredQueryResult<T> rows) : _deferred(std::move(rows)) {}

    QueryEnumeration(const QueryEnumeration&) = delete;
    QueryEnumeration& operator=(const QueryEnumeration&) = delete;
    QueryEnumeration(QueryEnumeration&&) noexcept = default;
    QueryEnumeration& operator=(QueryEnumeration&&) noexcept = default;

    [[nodiscard]] iterator begin() { return iterator(this); }
    [[nodiscard]] iterator end() { return iterator(); }

private:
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
