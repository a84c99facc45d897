#pragma once

// Records and a temporary-database fixture shared by the tests of this library.

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/TimeSpan.h"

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

namespace Lumivast::Common::Sqlite::Tests {

enum class Colour : std::int32_t
{
    Red = 1,
    Green = 2,
    Blue = 7,
};

//! One member of every mapped type.
struct AllTypes
{
    QUuid Id;
    bool Flag = false;
    std::int32_t Int32 = 0;
    std::int64_t Int64 = 0;
    std::uint64_t UInt64 = 0;
    double Real = 0;
    QString Text;
    QByteArray Bytes;
    System::DateTime When;
    System::TimeSpan Duration;
    Colour Tint = Colour::Red;
    std::optional<std::int32_t> MaybeInt;
    std::optional<QString> MaybeText;
    std::optional<System::DateTime> MaybeWhen;
    std::optional<QUuid> MaybeId;
    std::vector<int> NotStored; // ignored: no column type
};
BOOST_DESCRIBE_STRUCT(AllTypes, (),
                      (Id, Flag, Int32, Int64, UInt64, Real, Text, Bytes, When, Duration, Tint, MaybeInt,
                       MaybeText, MaybeWhen, MaybeId, NotStored))

//! The common base of the records below, as the application's records have one.
struct Entity
{
    QUuid Id;
    std::int64_t Version = 0;
};
BOOST_DESCRIBE_STRUCT(Entity, (), (Id, Version))

//! A record whose table is named by annotation and which has a column named by an SQL keyword.
struct Mould : Entity
{
    QString Name;
    std::int32_t Order = 0;
    std::optional<QString> Remark;
};
BOOST_DESCRIBE_STRUCT(Mould, (Entity), (Name, Order, Remark))

//! A record with an auto-increment key.
struct LogRow
{
    std::int64_t Id = 0;
    QString Message;
    std::int32_t Level = 0;
};
BOOST_DESCRIBE_STRUCT(LogRow, (), (Id, Message, Level))

//! A record without a primary key.
struct Loose
{
    QString Name;
    std::int32_t Value = 0;
};
BOOST_DESCRIBE_STRUCT(Loose, (), (Name, Value))

//! A record with a primary key over two columns.
struct Pair
{
    std::int32_t Left = 0;
    std::int32_t Right = 0;
    QString Label;
};
BOOST_DESCRIBE_STRUCT(Pair, (), (Left, Right, Label))

//! Three columns, for batch sizing.
struct Triple
{
    std::int32_t A = 0;
    std::int32_t B = 0;
    std::int32_t C = 0;
};
BOOST_DESCRIBE_STRUCT(Triple, (), (A, B, C))

//! Nothing to insert but an auto-increment key.
struct OnlyKey
{
    std::int64_t Id = 0;
};
BOOST_DESCRIBE_STRUCT(OnlyKey, (), (Id))

//! A record derived from a mapped one, written through its base's table.
struct DetailedMould : Mould
{
    QString Detail;
};
BOOST_DESCRIBE_STRUCT(DetailedMould, (Mould), (Detail))

} // namespace Lumivast::Common::Sqlite::Tests

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::OnlyKey>
{
    using T = Lumivast::Common::Sqlite::Tests::OnlyKey;
    static TableAnnotations Annotations() { return TableAnnotations().PrimaryKey(&T::Id).AutoIncrement(&T::Id); }
};

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::AllTypes>
{
    using T = Lumivast::Common::Sqlite::Tests::AllTypes;
    static TableAnnotations Annotations()
    {
        return TableAnnotations().PrimaryKey(&T::Id).Ignore(&T::NotStored).NotNull(&T::Text);
    }
};

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::Mould>
{
    using T = Lumivast::Common::Sqlite::Tests::Mould;
    static TableAnnotations Annotations()
    {
        return TableAnnotations()
            .Table(QStringLiteral("moulds"))
            .PrimaryKey(&T::Id)
            .Indexed(&T::Version)
            .Indexed(&T::Name, QStringLiteral("IX_Mould_Name_Order"), 1)
            .Indexed(&T::Order, QStringLiteral("IX_Mould_Name_Order"), 0);
    }
};

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::LogRow>
{
    using T = Lumivast::Common::Sqlite::Tests::LogRow;
    static TableAnnotations Annotations()
    {
        return TableAnnotations().PrimaryKey(&T::Id).AutoIncrement(&T::Id).Column(&T::Message, QStringLiteral("Text"));
    }
};

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::Pair>
{
    using T = Lumivast::Common::Sqlite::Tests::Pair;
    static TableAnnotations Annotations() { return TableAnnotations().PrimaryKey(&T::Left).PrimaryKey(&T::Right); }
};

namespace Lumivast::Common::Sqlite::Tests {

//! A database file in a fresh temporary folder, opened as the system opens its connections.
class SqliteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_folder.isValid());
        Connection = std::make_shared<Database::SQLiteConnectionWithLock>(DatabasePath());
        // Tests need no durability against power loss; without the syncs they run many times faster.
        Connection->Lock()->Execute(QStringLiteral("pragma synchronous = off"));
        Async = std::make_shared<Database::SQLiteAsyncConnectionExt>(Connection);
    }

    [[nodiscard]] QString DatabasePath(const QString& name = QStringLiteral("test.db")) const
    {
        return QDir(_folder.path()).filePath(name);
    }

    std::shared_ptr<Database::SQLiteConnectionWithLock> Connection;
    std::shared_ptr<Database::SQLiteAsyncConnectionExt> Async;

private:
    QTemporaryDir _folder;
};

inline std::shared_ptr<Mould> MakeMould(const QString& name, std::int32_t order, std::int64_t version = 1)
{
    auto mould = std::make_shared<Mould>();
    mould->Id = QUuid::createUuid();
    mould->Version = version;
    mould->Name = name;
    mould->Order = order;
    return mould;
}

} // namespace Lumivast::Common::Sqlite::Tests

#include "tests/support/StatementRecorder.h"

namespace Lumivast::Common::Sqlite::Tests {

using Lumivast::Testing::StatementRecorder;

} // namespace Lumivast::Common::Sqlite::Tests
