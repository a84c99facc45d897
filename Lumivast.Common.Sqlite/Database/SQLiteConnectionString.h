#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteOpenFlags.h"

#include <QString>

namespace Lumivast::Common::Sqlite::Database {

//! Everything needed to open one database file and to store its values.
struct SQLiteConnectionString
{
    //! The date-time text format used when date-times are not stored as ticks.
    static QString DefaultDateTimeStringFormat()
    {
        return QStringLiteral("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff");
    }

    SQLiteConnectionString() = default;
    explicit SQLiteConnectionString(QString databasePath,
                                    SQLiteOpenFlags openFlags = SQLiteOpenFlag::ReadWrite
                                        | SQLiteOpenFlag::Create,
                                    bool storeDateTimeAsTicks = true,
                                    QString dateTimeStringFormat = DefaultDateTimeStringFormat(),
                                    bool storeTimeSpanAsTicks = true, QString key = QString())
        : DatabasePath(std::move(databasePath))
        , OpenFlags(openFlags)
        , StoreDateTimeAsTicks(storeDateTimeAsTicks)
        , DateTimeStringFormat(std::move(dateTimeStringFormat))
        , StoreTimeSpanAsTicks(storeTimeSpanAsTicks)
        , Key(std::move(key))
    {
    }

    QString DatabasePath;
    SQLiteOpenFlags OpenFlags = SQLiteOpenFlag::ReadWrite | SQLiteOpenFlag::Create;
    bool StoreDateTimeAsTicks = true;
    QString DateTimeStringFormat = DefaultDateTimeStringFormat();
    bool StoreTimeSpanAsTicks = true;
    //! An encryption key; none or empty means a plain database. This build of SQLite has no
    //! encryption, so opening with a key fails instead of writing the data unencrypted.
    QString Key;
};

} // namespace Lumivast::Common::Sqlite::Database
