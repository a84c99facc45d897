#pragma once

#include <QFlags>

namespace Lumivast::Common::Sqlite::Database {

//! How a database file is opened; the values are SQLite's own open flags.
enum class SQLiteOpenFlag : int
{
    ReadOnly = 0x1,
    ReadWrite = 0x2,
    Create = 0x4,
    NoMutex = 0x8000,
    FullMutex = 0x10000,
    SharedCache = 0x20000,
    PrivateCache = 0x40000,
};
Q_DECLARE_FLAGS(SQLiteOpenFlags, SQLiteOpenFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(SQLiteOpenFlags)

} // namespace Lumivast::Common::Sqlite::Database
