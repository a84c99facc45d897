/*
 * Forwards a stored statement text and its positional arguments to the connection, which prepares
 * and binds them again on each run, so arguments can be appended between runs.
 */
#include "Lumivast.Common.Sqlite/Database/SQLiteCommand.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteConnection.h"

#include <QStringList>

namespace Lumivast::Common::Sqlite::Database {

SQLiteCommand::SQLiteCommand(SQLiteConnection& connection, QString commandText, std::vector<SqlValue> args)
    : _connection(&connection)
    , _commandText(std::move(commandText))
    , _args(std::move(args))
{
}

int SQLiteCommand::ExecuteNonQuery()
{
    return _connection->Execute(_commandText, _args);
}

std::optional<SqlValue> SQLiteCommand::ExecuteScalarValue()
{
    return _connection->ExecuteScalarValue(_commandText, _args);
}

std::vector<std::shared_ptr<void>> SQLiteCommand::ExecuteQuery(const TableMapping& map)
{
    return _connection->Query(map, _commandText, _args);
}

QString SQLiteCommand::ToString() const
{
    // With one argument this gives two lines, the second starting with "  0: ": numbering counts
    // from 0, while SQLite's parameters count from 1.
    QStringList parts;
    parts << _commandText;
    for (std::size_t i = 0; i < _args.size(); ++i)
        parts << QStringLiteral("  %1: %2").arg(i).arg(_args[i].ToDebugString());
    return parts.join(QLatin1Char('\n'));
}

} // namespace Lumivast::Common::Sqlite::Database
