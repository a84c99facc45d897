#pragma once

#include "Lumivast.Common.Sqlite/Database/RecordType.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/Linq/Expressions/ExpressionValue.h"
#include "Lumivast.Common/Linq/Expressions/Lambda.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Lumivast::Common::Sqlite::Extensions {

//! Table-level operations on a connection and SQL literal escaping. Table and other identifiers
//! are written quoted. Every statement is one job on the connection under its lock.
//!
//! The literal helpers write SQLite string literals; bound parameters are the better way to
//! pass values, and every statement this system builds itself binds them. The helpers refuse
//! text with a NUL character, which SQLite would cut the statement at.
class SqliteAsyncConnectionExtensions
{
public:
    using Connection = std::shared_ptr<Database::SQLiteAsyncConnection>;

    static inline const QString Quote = QStringLiteral("'");
    static inline const QString EscapedQuote = QStringLiteral("''");
    static inline const QString EscapedNull = QStringLiteral("NULL");

    SqliteAsyncConnectionExtensions() = delete;

    //! The table-name annotation of the type when it is present and not blank, else the type's
    //! class name.
    [[nodiscard]] static QString GetTableName(const Database::RecordType& type);
    template <typename T>
    [[nodiscard]] static QString GetTableName()
    {
        return GetTableName(Database::RecordType::Of<T>());
    }

    //! Whether a table of GetTableName's name exists.
    [[nodiscard]] static QCoro::Task<bool> TableExists(Connection connection, Database::RecordType type);
    template <typename T>
    [[nodiscard]] static QCoro::Task<bool> TableExists(Connection connection)
    {
        return TableExists(std::move(connection), Database::RecordType::Of<T>());
    }

    //! "drop table if exists" with GetTableName's name, quoted.
    [[nodiscard]] static QCoro::Task<> DropTableIfExists(Connection connection, Database::RecordType type);
    template <typename T>
    [[nodiscard]] static QCoro::Task<> DropTableIfExists(Connection connection)
    {
        return DropTableIfExists(std::move(connection), Database::RecordType::Of<T>());
    }

    //! Drops the table of T and creates it again, with its rows when `keepData` is set. The
    //! rows are read, the table dropped and created, and the rows written back as one unit (a
    //! savepoint, so it nests in an open transaction): a failure at any step leaves the table
    //! and its rows as they were. Reading the rows of a missing table fails.
    template <typename T>
    [[nodiscard]] static QCoro::Task<> RecreateTableAsync(Connection connection, bool keepData)
    {
        return connection->GetConnection()->RunLockedAsync([keepData](Database::SQLiteConnection& locked) {
            locked.RunInTransaction([&] { Recreate<T>(locked, keepData, false); });
        });
    }
    //! As RecreateTableAsync, but a missing table is no error: rows are read only when the
    //! table exists, and it is dropped only if it exists.
    template <typename T>
    [[nodiscard]] static QCoro::Task<> TryRecreateTableAsync(Connection connection, bool keepData)
    {
        return connection->GetConnection()->RunLockedAsync([keepData](Database::SQLiteConnection& locked) {
            locked.RunInTransaction([&] { Recreate<T>(locked, keepData, true); });
        });
    }

    //! Runs the statements one after another, each finished before the next starts, without a
    //! transaction; the first failure ends the task and the rest are not run.
    [[nodiscard]] static QCoro::Task<> ExecuteMultipleAsync(std::shared_ptr<Database::SQLiteAsyncConnectionExt> connection,
                                                            std::vector<QString> commands);

    //! Every row of T, narrowed by the filter when one is given.
    template <typename T>
    [[nodiscard]] static QCoro::Task<std::vector<std::shared_ptr<T>>> GetAllAsync(Connection connection,
                                                                                 Linq::Expressions::PredicateExpr<T> filter = {})
    {
        Database::AsyncTableQuery<T> table = connection->template Table<T>();
        if (!filter.IsNull())
            return table.Where(filter).ToListAsync();
        return table.ToListAsync();
    }

    //! The text with every "'" doubled. ArgumentNullException("text") for a null text,
    //! ArgumentException for a text with a NUL character.
    [[nodiscard]] static QString Escape(const Database::SQLiteAsyncConnection& connection, const QString& text);
    //! "NULL" for a null text, else the escaped text between "'".
    [[nodiscard]] static QString EscapeNullable(const Database::SQLiteAsyncConnection& connection, const QString& text);
    //! The values as SQL literals joined by "," without spaces: each value's text form escaped
    //! and quoted, a missing value (null text, empty optional, null pointer) as NULL; the empty
    //! text for no values. The values a, it's and none give 'a','it''s',NULL.
    template <typename R>
    [[nodiscard]] static QString ValueList(const Database::SQLiteAsyncConnection& connection, const R& values)
    {
        QStringList literals;
        for (const auto& value : values) {
            const Linq::Expressions::ExpressionValue expressionValue = Linq::Expressions::ExpressionValue::From(value);
            literals << EscapeNullable(connection, expressionValue.IsNull() ? QString() : expressionValue.To<QString>());
        }
        return literals.join(QLatin1Char(','));
    }

private:
    template <typename T>
    static void Recreate(Database::SQLiteConnection& locked, bool keepData, bool ifExists)
    {
        const std::shared_ptr<const Database::TableMapping> map = Database::TableMapping::Get<T>();
        const QString name = GetTableName<T>();
        std::vector<std::shared_ptr<T>> rows;
        const bool exists = !ifExists || !locked.GetTableInfo(name).empty();
        if (keepData && exists)
            rows = locked.Query<T>(QStringLiteral("select * from ") + Database::SqlIdentifier::Quote(map->TableName()));
        if (ifExists)
            locked.Execute(QStringLiteral("drop table if exists ") + Database::SqlIdentifier::Quote(name));
        else
            locked.DropTable(*map);
        locked.CreateTable(*map);
        if (!rows.empty())
            locked.InsertAll(rows, false);
    }
};

} // namespace Lumivast::Common::Sqlite::Extensions
