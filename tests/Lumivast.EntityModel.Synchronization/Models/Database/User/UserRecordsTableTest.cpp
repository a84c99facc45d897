/*
 * Stores the user-related records in a temporary SQLite database and reads them back, to pin down
 * what the tables keep and what they leave out. The sync date table never grows beyond one row, a
 * user's roles are not stored, and an active user's clear token is replaced by its protected form.
 * The last test needs no database: it checks how a repair row turns a type into a name and the
 * name back into a type.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/LastRepairSync.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/SyncTypeRegistry.h"
#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

using Lumivast::Testing::WaitFor;

TEST(UserRecordsTableTest, TheLastSuccessfulSyncDateTableHoldsOneRow)
{
    Lumivast::Testing::TemporaryDatabaseFolder folder;
    const auto connection = folder.Open();
    WaitFor(connection->CreateTableAsync<LastSuccessfulSyncDate>());
    auto first = std::make_shared<LastSuccessfulSyncDate>();
    // The assignment has no effect and the id reads back as 0. Since every row therefore has the
    // same key, a later insert-or-replace overwrites the earlier row.
    first->Id = 5;
    EXPECT_EQ(std::int32_t(first->Id), 0);
    first->Timestamp = Common::System::DateTime(1000);
    WaitFor(connection->InsertOrReplaceAsync(first));
    auto second = std::make_shared<LastSuccessfulSyncDate>();
    second->Timestamp = Common::System::DateTime(2000);
    // Must be insert-or-replace: the key 0 is already taken by the first row, which this one
    // replaces. One row with 2000 ticks is left, not two.
    WaitFor(connection->InsertOrReplaceAsync(second));
    EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from LastSuccessfulSyncDate"))), 1);
    EXPECT_EQ(WaitFor(connection->Table<LastSuccessfulSyncDate>().ToListAsync()).front()->Timestamp.Ticks(), 2000);
}

TEST(UserRecordsTableTest, UserAndActiveUserRoundTrip)
{
    Lumivast::Testing::TemporaryDatabaseFolder folder;
    const auto connection = folder.Open();
    WaitFor(connection->CreateTablesAsync<User, ActiveUser>());

    auto user = std::make_shared<User>();
    user->Id = QUuid::createUuid();
    user->Name = QStringLiteral("Ada");
    // Roles is an optional list, so emplace creates the list before the role is added.
    user->Roles.emplace().push_back(UserRole{1, QStringLiteral("x"), QStringLiteral("api")});
    WaitFor(connection->InsertAsync(user));
    const auto users = WaitFor(connection->Table<User>().ToListAsync());
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users.front()->Name, QStringLiteral("Ada"));
    // The role set above is gone after the round trip, so code that needs roles cannot take them
    // from this table.
    EXPECT_FALSE(users.front()->Roles);

    auto row = std::make_shared<ActiveUser>();
    row->UserId = user->Id;
    // The two tokens get different texts, so that the query below can tell which of them ended up
    // in the Token column.
    row->Token = QStringLiteral("clear");
    row->ProtectedToken = QStringLiteral("sealed");
    // Noon at an offset of two hours, which is 10:00 UTC; an offset other than zero makes a lost
    // or misapplied offset visible.
    row->ValidUntil = Common::System::DateTimeOffset(Common::System::DateTime(2024, 5, 1, 12, 0, 0), Common::System::TimeSpan::FromHours(2));
    WaitFor(connection->InsertAsync(row));
    // The column named Token holds the protected text, not the field of the same name.
    EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<QString>(QStringLiteral("select Token from ActiveUser"))), QStringLiteral("sealed"));
    const auto read = WaitFor(connection->Table<ActiveUser>().ToListAsync()).front();
    // Nothing fills the clear token on reading; whoever loads the row has to restore it from the
    // protected one.
    EXPECT_TRUE(read->Token.isNull());
    EXPECT_EQ(read->ValidUntil, row->ValidUntil);
}

TEST(UserRecordsTableTest, RepairRowsNameTheirTypeByItsStableName)
{
    using Synchronization::LastRepairSync;
    using Synchronization::SyncTypeRegistry;
    // Registered before the row is given the type, so that the type can be named and found again.
    SyncTypeRegistry::Register<Tests::Mould>();
    LastRepairSync row;
    row.SetSyncType(&typeid(Tests::Mould));
    EXPECT_EQ(row.TypeName, QStringLiteral("Lumivast.EntityModel.Synchronization.Tests.Mould"));
    EXPECT_EQ(row.SyncType(), std::type_index(typeid(Tests::Mould)));
    // A stored name that matches no registered type, such as one left by a removed record, gives
    // an empty result and no exception.
    row.TypeName = QStringLiteral("Gone.Type");
    EXPECT_FALSE(row.SyncType());
    // A null type clears the name to a null string, which is distinct from an empty one.
    row.SetSyncType(nullptr);
    EXPECT_TRUE(row.TypeName.isNull());
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User
