/*
 * Gives the writers' tests a small row type, a way to fill it and a throwaway database to store it
 * in. The table itself is not created here, so a test has to do that on the connection before it
 * writes.
 */
#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/TableTraits.h"

#include <boost/describe.hpp>

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Testing {

//! A plain table row with a status column, for the writers' tests.
struct SinkRow
{
    QUuid Id;
    qint64 Version = 0;
    QString Name;
    QString SyncStatus;
    QString SyncError;
};
// Code that reads members through the description sees only those listed, so a new field must be
// added here too.
BOOST_DESCRIBE_STRUCT(SinkRow, (), (Id, Version, Name, SyncStatus, SyncError))

//! A database file in a temporary folder and its asynchronous connection.
struct TemporaryDatabase
{
    // Must stay ahead of connection: its path is needed to initialise the connection, and it is
    // removed only after the connection member is released.
    QTemporaryDir folder;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection =
        std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
            std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(folder.path()).filePath("user.db")));
};

inline std::shared_ptr<SinkRow> MakeSinkRow(QString name, QString status, qint64 version = 1)
{
    // The values are matched by position, so they must follow the order of the fields; swapping
    // two strings would still compile.
    return std::make_shared<SinkRow>(SinkRow{QUuid::createUuid(), version, std::move(name), std::move(status), QString()});
}

} // namespace Lumivast::EntityModel::Synchronization::Testing

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Synchronization::Testing::SinkRow>
{
    using T = Lumivast::EntityModel::Synchronization::Testing::SinkRow;
    static TableAnnotations Annotations() { return TableAnnotations().PrimaryKey(&T::Id).NotNull(&T::Name); }
};
