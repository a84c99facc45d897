#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "tests/Lumivast.EntityModel.Synchronization/TestEntityDefinition.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include "Lumivast.Common.Sqlite/Views/SqliteBaseView.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

using Lumivast::Testing::WaitFor;
using Tests::Mould;

namespace {

class CountingView : public Common::Sqlite::Views::SqliteBaseView
{
public:
    [[nodiscard]] QString Name() const override { return QStringLiteral("mould_names"); }
    [[nodiscard]] QCoro::Task<QString> Content(Connection) override
    {
        ++Creations;
        co_return QStringLiteral("SELECT Name FROM Mould");
    }
    int Creations = 0;
};

} // namespace

class DbConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Connection = _folder.Open();
        WaitFor(Connection->CreateTableAsync<Mould>());
        const Tests::TestEntityDefinition definitions;
        Main = DbConnection::CreateMainConnection(Connection, definitions.CreateEntityManager(Connection));
        auto sync = _folder.Open();
        User = DbConnection::CreateUserConnection(QUuid::createUuid(), Implementations::SimpleStatusConstraints::DefaultCollection(),
                                                  Connection, definitions.CreateEntityManager(Connection), sync,
                                                  definitions.CreateEntityManager(sync));
    }

    int Rows() { return WaitFor(Connection->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from Mould"))); }

    Lumivast::Testing::TemporaryDatabaseFolder _folder;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> Connection;
    std::shared_ptr<DbConnection> Main;
    std::shared_ptr<DbConnection> User;
};

TEST_F(DbConnectionTest, TheMainBundleHasNoSynchronisationMembers)
{
    EXPECT_TRUE(Main->Id().isNull());
    const std::function<void()> reads[] = {
        [&] { (void)Main->SyncStateEntityManager(); },
        [&] { (void)Main->SynchronizationConnection(); },
        [&] { (void)Main->SynchronizationEntityManager(); },
        [&] { (void)Main->SynchronizationTransactionable(); },
    };
    for (const auto& read : reads) {
        try {
            read();
            FAIL();
        } catch (const Common::System::InvalidOperationException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot use sync state entity manager on main connection!"));
        }
    }
    EXPECT_NE(User->SynchronizationTransactionable(), User->Transactionable());
    EXPECT_NE(User->SyncStateEntityManager(), nullptr);
}

TEST_F(DbConnectionTest, RunInTransactionCommitsOrLeavesNoRow)
{
    WaitFor(User->RunInTransaction([](auto connection) -> QCoro::Task<> {
        co_await connection->InsertAsync(Tests::MakeMould("kept"));
    }));
    EXPECT_EQ(Rows(), 1);
    EXPECT_THROW(WaitFor(User->RunInTransaction([](auto connection) -> QCoro::Task<> {
                     co_await connection->InsertAsync(Tests::MakeMould("rolled back"));
                     throw std::runtime_error("the work failed");
                 })),
                 std::runtime_error);
    EXPECT_EQ(Rows(), 1);
    const int seen = WaitFor(User->RunInTransaction<int>([](auto connection) -> QCoro::Task<int> {
        co_return co_await connection->template ExecuteScalarAsync<int>(QStringLiteral("select count(*) from Mould"));
    }));
    EXPECT_EQ(seen, 1);
}

TEST_F(DbConnectionTest, AViewIsCreatedOncePerBundle)
{
    auto view = std::make_shared<CountingView>();
    WaitFor(User->SqlViewManager()->Ensure(view));
    WaitFor(User->SqlViewManager()->Ensure(view));
    EXPECT_EQ(view->Creations, 1);
    EXPECT_EQ(WaitFor(Connection->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from mould_names"))), 0);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database
