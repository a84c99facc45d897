/*
 * Implements table operations as coroutines over the asynchronous connection, plus escaping for
 * text written into SQL. Table operations first resolve the record type to a name through
 * GetTableName, then await one statement. Coroutine parameters are taken by value, so they live in
 * the coroutine's frame while it is suspended.
 */
#include "Lumivast.Common.Sqlite/Extensions/SqliteAsyncConnectionExtensions.h"

#include "Lumivast.Common/System/TypeName.h"

namespace Lumivast::Common::Sqlite::Extensions {

QString SqliteAsyncConnectionExtensions::GetTableName(const Database::RecordType& type)
{
    // The mapping's name is the annotation's when it is not empty; a blank one counts as none.
    const std::shared_ptr<const Database::TableMapping> map = type.Mapping();
    if (map->HasTableAnnotation() && map->TableName().trimmed().isEmpty())
        return type.Name();
    return map->TableName();
}

QCoro::Task<bool> SqliteAsyncConnectionExtensions::TableExists(Connection connection, Database::RecordType type)
{
    // The name is compared as a value here, so it is passed as an argument and not quoted.
    auto name = connection->ExecuteScalarAsync<QString>(Database::SQLiteAsyncConnectionExt::TableExistenceQuery,
                                                        {GetTableName(type)});
    const QString found = co_await std::move(name);
    // Tests for null, not empty: a null text means that no row was found.
    co_return !found.isNull();
}

QCoro::Task<> SqliteAsyncConnectionExtensions::DropTableIfExists(Connection connection, Database::RecordType type)
{
    // SQLite parameters stand for values, not identifiers, so the name has to be quoted into the
    // text.
    auto drop = connection->ExecuteAsync(QStringLiteral("drop table if exists ") + Database::SqlIdentifier::Quote(GetTableName(type)));
    co_await std::move(drop);
}

QCoro::Task<> SqliteAsyncConnectionExtensions::ExecuteMultipleAsync(std::shared_ptr<Database::SQLiteAsyncConnectionExt> connection,
                                                                    std::vector<QString> commands)
{
    for (const QString& command : commands) {
        auto statement = connection->ExecuteAsync(command);
        // Awaited inside the loop, so a failure throws here before the next command is started.
        co_await std::move(statement);
    }
}

QString SqliteAsyncConnectionExtensions::Escape(const Database::SQLiteAsyncConnection& /*connection*/, const QString& text)
{
    // Null is refused but empty text passes and stays empty.
    if (text.isNull())
        throw System::ArgumentNullException(QStringLiteral("text"));
    if (text.contains(QChar(0)))
        throw System::ArgumentException(QStringLiteral("A SQL literal cannot hold a NUL character"), QStringLiteral("text"));
    QString escaped = text;
    escaped.replace(Quote, EscapedQuote);
    return escaped;
}

QString SqliteAsyncConnectionExtensions::EscapeNullable(const Database::SQLiteAsyncConnection& connection, const QString& text)
{
    // Null and empty differ: null gives NULL without quotes, empty gives '', and a'b gives 'a''b'.
    if (text.isNull())
        return EscapedNull;
    return Quote + Escape(connection, text) + Quote;
}

} // namespace Lumivast::Common::Sqlite::Extensions
