/*
 * Checks that an entity manager, its repositories and its transactions work on one shared
 * connection. The manager begins a transaction, the repository writes inside it, and after the
 * rollback the row must be gone.
 */
#include "Lumivast.EntityModel.Sqlite/SqliteEntityManager.h"

#include "TestRecords.h"

#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Sqlite::Tests {

using Lumivast::Testing::WaitFor;

// The manager's transactions are its connection's: a repository's writes inside one are rolled
// back with it.
TEST_F(SqliteTest, SqliteEntityManagerTransactsOnItsConnection)
{
    Connection->Lock()->CreateTable<Mould>();
    SqliteEntityManager manager(Async);
    EXPECT_TRUE(manager.ManagedEntityTypes().empty());
    EXPECT_NE(std::dynamic_pointer_cast<Transactional::SqliteTransactionable>(manager.Transactionable()), nullptr);

    manager.AddRepository(std::make_shared<SQLite::SqliteEntityRepository<Mould>>(Async));
    // Adding the repository is what makes its entity type known; the list was empty before.
    EXPECT_EQ(manager.ManagedEntityTypes(), std::vector<std::type_index>{typeid(Mould)});
    const auto repository = manager.RepositoryFor<Mould>();
    ASSERT_NE(repository, nullptr);

    auto transaction = WaitFor(manager.BeginTransactionAsync());
    // Asked of the connection itself, not of the manager, so a transaction opened elsewhere would
    // not satisfy it.
    EXPECT_TRUE(Connection->Lock()->IsInTransaction());
    EXPECT_TRUE(WaitFor(repository->Insert(MakeMould(QStringLiteral("A"), 1))));
    WaitFor(transaction->Rollback());
    EXPECT_FALSE(Connection->Lock()->IsInTransaction());
    // The insert above reported success, so a count of 0 shows that the rollback undid it.
    EXPECT_EQ(WaitFor(repository->Count()), 0);
}

} // namespace Lumivast::EntityModel::Sqlite::Tests
