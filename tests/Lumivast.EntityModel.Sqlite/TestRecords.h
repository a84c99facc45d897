#pragma once

// Records and a temporary-database fixture shared by the tests of this library.

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/TableTraits.h"

#include <boost/describe.hpp>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::EntityModel::Sqlite::Tests {

//! The common base of the records, as the application's records have one.
struct Entity
{
    QUuid Id;
    std::int64_t Version = 0;
};
BOOST_DESCRIBE_STRUCT(Entity, (), (Id, Version))

struct Mould : Entity
{
    QString Name;
    std::int32_t Level = 0;
    bool Flag = false;
    std::optional<QString> Remark;
    QByteArray Data;
    std::vector<int> Transient; // no column
};
BOOST_DESCRIBE_STRUCT(Mould, (Entity), (Name, Level, Flag, Remark, Data, Transient))

//! A record whose table and column names need quoting.
struct Odd
{
    std::int64_t Id = 0;
    QString Text;
};
BOOST_DESCRIBE_STRUCT(Odd, (), (Id, Text))

//! A record without a primary key: updates and deletes by record are refused by the mapper.
struct Loose
{
    QString Name;
};
BOOST_DESCRIBE_STRUCT(Loose, (), (Name))

[[nodiscard]] inline std::shared_ptr<Mould> MakeMould(const QString& name, std::int64_t version, std::int32_t level = 0)
{
    auto mould = std::make_shared<Mould>();
    mould->Id = QUuid::createUuid();
    mould->Name = name;
    mould->Version = version;
    mould->Level = level;
    return mould;
}

} // namespace Lumivast::EntityModel::Sqlite::Tests

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Sqlite::Tests::Mould>
{
    using T = Lumivast::EntityModel::Sqlite::Tests::Mould;
    static TableAnnotations Annotations()
    {
        return TableAnnotations().Table(QStringLiteral("Mould")).PrimaryKey(&T::Id).Indexed(&T::Version).Ignore(&T::Transient);
    }
};

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Sqlite::Tests::Odd>
{
    using T = Lumivast::EntityModel::Sqlite::Tests::Odd;
    static TableAnnotations Annotations()
    {
        return TableAnnotations()
            .Table(QStringLiteral("odd\"table"))
            .PrimaryKey(&T::Id)
            .Column(&T::Text, QStringLiteral("te\"xt`s"));
    }
};

namespace Lumivast::EntityModel::Sqlite::Tests {

//! A database file in a fresh temporary folder, opened as the system opens its connections.
class SqliteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_folder.isValid());
        Connection = std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(_folder.path()).filePath(QStringLiteral("test.db")));
        // Tests need no durability against power loss; without the syncs they run many times faster.
        Connection->Lock()->Execute(QStringLiteral("pragma synchronous = off"));
        Async = std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(Connection);
    }

    std::shared_ptr<Common::Sqlite::Database::SQLiteConnectionWithLock> Connection;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> Async;

private:
    QTemporaryDir _folder;
};

} // namespace Lumivast::EntityModel::Sqlite::Tests
