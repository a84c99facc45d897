#include "Lumivast.EntityModel.Sqlite/SqliteConnectionHolder.h"

#include "Lumivast.Common.Sqlite/Configurations/DatabaseConfiguration.h"
#include "Lumivast.Common.Sqlite/Services/DatabaseConnectionService.h"
#include "Lumivast.Common/System/Exceptions.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::SQLite::Tests {

using Common::Sqlite::Services::DatabaseConnectionService;
using Lumivast::Testing::WaitFor;

namespace {

class Holder : public SqliteConnectionHolder
{
public:
    Holder(std::shared_ptr<Common::Sqlite::IDatabaseProvider> provider, QString label)
        : SqliteConnectionHolder(std::move(provider), std::move(label))
    {
    }
    explicit Holder(AsyncConnection connection) : SqliteConnectionHolder(std::move(connection)) {}
};

} // namespace

class SqliteConnectionHolderTest : public ::testing::Test
{
protected:
    Lumivast::Testing::TemporaryDatabaseFolder Folder;
    std::shared_ptr<DatabaseConnectionService> Service = std::make_shared<DatabaseConnectionService>(
        std::make_shared<Common::Sqlite::Configurations::DatabaseConfiguration>(Folder.FolderPath()));
};

TEST_F(SqliteConnectionHolderTest, AProviderIsAskedOnEveryRead)
{
    const auto first = Service->SetupConnection(QString());
    Holder byLabel(Service, QStringLiteral("MAIN"));
    Holder fixed(first);
    EXPECT_EQ(byLabel.Connection(), first);
    EXPECT_EQ(byLabel.LockingConnection(), first->SynchronousConnection());

    WaitFor(Service->CloseConnection(QString()));
    EXPECT_EQ(byLabel.Connection(), nullptr);
    const auto second = Service->SetupConnection(QString());
    EXPECT_NE(second, first);
    EXPECT_EQ(byLabel.Connection(), second);
    EXPECT_EQ(byLabel.RequireConnection(), second);
    // The fixed form keeps its connection, closed or not.
    EXPECT_EQ(fixed.Connection(), first);
    EXPECT_EQ(fixed.LockingConnection(), first->SynchronousConnection());
}

TEST_F(SqliteConnectionHolderTest, ArgumentsAndAMissingConnection)
{
    struct Case
    {
        const char* name;
        std::function<void()> make;
        QString parameter;
    };
    const std::vector<Case> cases = {
        {"the provider is checked first", [] { Holder(nullptr, QString()); }, QStringLiteral("databaseProvider")},
        {"then the label", [this] { Holder(Service, QString()); }, QStringLiteral("connectionLabel")},
        {"a fixed connection", [] { Holder(SqliteConnectionHolder::AsyncConnection()); }, QStringLiteral("connection")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.make();
            ADD_FAILURE() << "constructed";
        } catch (const Common::System::ArgumentNullException& error) {
            EXPECT_EQ(error.ParamName(), c.parameter);
        }
    }

    // An empty label is a label; nothing is set up under it.
    Holder empty(Service, QStringLiteral(""));
    EXPECT_EQ(empty.Connection(), nullptr);
    try {
        (void)empty.LockingConnection();
        FAIL();
    } catch (const Common::System::InvalidOperationException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("There is no connection with label "));
    }
}

} // namespace Lumivast::EntityModel::SQLite::Tests
