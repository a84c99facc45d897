#pragma once

// Records, a view and a script shared by the schema tests, and a log the test doubles write to.

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common.Sqlite/Schema/ISqlScript.h"
#include "Lumivast.Common.Sqlite/Views/SqliteBaseView.h"

#include <boost/describe.hpp>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Lumivast::Common::Sqlite::Tests::SchemaModels {

struct Customer
{
    std::int64_t Id = 0;
    QString Name;
};
BOOST_DESCRIBE_STRUCT(Customer, (), (Id, Name))

//! The same table with one column less, as an older version of the code mapped it.
struct NarrowCustomer
{
    std::int64_t Id = 0;
};
BOOST_DESCRIBE_STRUCT(NarrowCustomer, (), (Id))

struct Order
{
    std::int64_t Id = 0;
    std::int64_t CustomerId = 0;
};
BOOST_DESCRIBE_STRUCT(Order, (), (Id, CustomerId))

//! A member the mapper has no column type for: its mapping fails.
struct Broken
{
    std::vector<int> Items;
};
BOOST_DESCRIBE_STRUCT(Broken, (), (Items))

//! No table annotation: no table of its module.
struct Unannotated
{
    QString Text;
};
BOOST_DESCRIBE_STRUCT(Unannotated, (), (Text))

} // namespace Lumivast::Common::Sqlite::Tests::SchemaModels

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::SchemaModels::Customer>
{
    using T = Lumivast::Common::Sqlite::Tests::SchemaModels::Customer;
    static TableAnnotations Annotations() { return TableAnnotations().Table(QStringLiteral("customers")).PrimaryKey(&T::Id); }
};
template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::SchemaModels::NarrowCustomer>
{
    using T = Lumivast::Common::Sqlite::Tests::SchemaModels::NarrowCustomer;
    static TableAnnotations Annotations() { return TableAnnotations().Table(QStringLiteral("customers")).PrimaryKey(&T::Id); }
};
template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::SchemaModels::Order>
{
    using T = Lumivast::Common::Sqlite::Tests::SchemaModels::Order;
    static TableAnnotations Annotations() { return TableAnnotations().Table(QStringLiteral("orders")).PrimaryKey(&T::Id); }
};
template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Tests::SchemaModels::Broken>
{
    static TableAnnotations Annotations() { return TableAnnotations().Table(QStringLiteral("broken")); }
};

namespace Lumivast::Common::Sqlite::Tests::SchemaModels {

//! What the test doubles did, in order.
using EventLog = std::shared_ptr<QStringList>;

//! The names of the customers; logs "create" when its content is asked for and "drop" when it is
//! dropped (creating drops first, so a creation logs "create", "drop").
class CustomerNamesView : public Views::SqliteBaseView
{
public:
    explicit CustomerNamesView(EventLog log, bool tempView = false)
        : SqliteBaseView(tempView)
        , _log(std::move(log))
    {
    }

    [[nodiscard]] QString Name() const override { return QStringLiteral("customer names"); }
    [[nodiscard]] QCoro::Task<QString> Content(Connection) override
    {
        _log->append(QStringLiteral("create"));
        co_return QStringLiteral("SELECT Name FROM customers");
    }
    [[nodiscard]] QCoro::Task<> Drop(Connection connection) override
    {
        _log->append(QStringLiteral("drop"));
        QCoro::Task<> drop = SqliteBaseView::Drop(std::move(connection));
        co_await std::move(drop);
    }

private:
    EventLog _log;
};

//! A view whose statement SQLite refuses.
class BadView : public Views::SqliteBaseView
{
public:
    [[nodiscard]] QString Name() const override { return QStringLiteral("bad"); }
    [[nodiscard]] QCoro::Task<QString> Content(Connection) override { co_return QStringLiteral("SELECT FROM nowhere"); }
};

//! Logs "setup {tables} {views}" with the number of tables and views that exist when it runs,
//! and "teardown"; fails on teardown when told to.
class CountingScript : public Schema::ISqlScript
{
public:
    explicit CountingScript(EventLog log, bool failTeardown = false)
        : _log(std::move(log))
        , _failTeardown(failTeardown)
    {
    }

    [[nodiscard]] QCoro::Task<> Setup(Connection connection) override
    {
        QCoro::Task<int> tables = connection->ExecuteScalarAsync<int>(
            QStringLiteral("select count(*) from sqlite_master where type = 'table'"));
        const int tableCount = co_await std::move(tables);
        QCoro::Task<int> views = connection->ExecuteScalarAsync<int>(
            QStringLiteral("select count(*) from sqlite_master where type = 'view'"));
        const int viewCount = co_await std::move(views);
        _log->append(QStringLiteral("setup %1 %2").arg(tableCount).arg(viewCount));
    }
    [[nodiscard]] QCoro::Task<> Teardown(Connection) override
    {
        _log->append(QStringLiteral("teardown"));
        if (_failTeardown)
            throw std::runtime_error("teardown failed");
        co_return;
    }

private:
    EventLog _log;
    bool _failTeardown;
};

} // namespace Lumivast::Common::Sqlite::Tests::SchemaModels
