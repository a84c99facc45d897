#pragma once

#include "Lumivast.Common.Sqlite/Database/DeferredQueryResult.h"
#include "Lumivast.Common.Sqlite/Database/SqlValue.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::Common::Sqlite::Database {

class SQLiteConnection;

//! One statement text with its positional arguments, run on its connection as a non-query, a
//! scalar read or a typed query. Holds its connection by reference: use it while the connection
//! is open, under its lock where the connection is shared.
class SQLiteCommand
{
public:
    SQLiteCommand(SQLiteConnection& connection, QString commandText, std::vector<SqlValue> args = {});

    [[nodiscard]] const QString& CommandText() const noexcept { return _commandText; }
    [[nodiscard]] const std::vector<SqlValue>& Arguments() const noexcept { return _args; }
    //! Appends one positional argument.
    void Bind(SqlValue value) { _args.push_back(std::move(value)); }

    //! Runs the statement; the rows it inserted, updated or deleted.
    int ExecuteNonQuery();
    //! The first column of the first row as T; T's default when there is no row or it is NULL.
    template <typename T>
    [[nodiscard]] T ExecuteScalar()
    {
        const std::optional<SqlValue> value = ExecuteScalarValue();
        if (!value || value->IsNull())
            return SqlDefault<T>();
        return SqlValueTraits<T>::FromSql(*value);
    }
    [[nodiscard]] std::optional<SqlValue> ExecuteScalarValue();
    //! Every row as a new record of T, columns matched by name.
    template <typename T>
    [[nodiscard]] std::vector<std::shared_ptr<T>> ExecuteQuery()
    {
        auto records = ExecuteQuery(*TableMapping::Get<T>());
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(records.size());
        for (auto& record : records)
            typed.push_back(std::static_pointer_cast<T>(std::move(record)));
        return typed;
    }
    [[nodiscard]] std::vector<std::shared_ptr<void>> ExecuteQuery(const TableMapping& map);
    //! The rows one per enumeration step (see DeferredQueryResult).
    template <typename T>
    [[nodiscard]] DeferredQueryResult<T> ExecuteDeferredQuery()
    {
        return DeferredQueryResult<T>(*_connection, TableMapping::Get<T>(), _commandText, _args);
    }

    //! The text with its arguments, for diagnostics.
    [[nodiscard]] QString ToString() const;

private:
    SQLiteConnection* _connection;
    QString _commandText;
    std::vector<SqlValue> _args;
};

} // namespace Lumivast::Common::Sqlite::Database
