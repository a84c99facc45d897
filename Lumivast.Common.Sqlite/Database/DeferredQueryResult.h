#pragma once

#include "Lumivast.Common.Sqlite/Database/detail/DeferredRows.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>

namespace Lumivast::Common::Sqlite::Database {

//! The rows of a query read one per enumeration step: an input range of new records. The
//! statement stays in use until the result is destroyed; use it under the connection's lock and
//! destroy it before the connection closes.
template <typename T>
class DeferredQueryResult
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
        explicit iterator(DeferredQueryResult* owner) : _owner(owner) { Advance(); }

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
            _current = std::static_pointer_cast<T>(_owner->_rows.Next());
            if (!_current)
                _owner = nullptr;
        }

        DeferredQueryResult* _owner = nullptr;
        value_type _current;
    };

    DeferredQueryResult(SQLiteConnection& connection, std::shared_ptr<const TableMapping> map,
                        QString sql, std::vector<SqlValue> args)
        : _rows(connection, std::move(map), std::move(sql), std::move(args))
    {
    }

    //! Starts the enumeration; a result can be enumerated once.
    [[nodiscard]] iterator begin() { return iterator(this); }
    [[nodiscard]] iterator end() { return iterator(); }

private:
    detail::DeferredRows _rows;
};

} // namespace Lumivast::Common::Sqlite::Database
