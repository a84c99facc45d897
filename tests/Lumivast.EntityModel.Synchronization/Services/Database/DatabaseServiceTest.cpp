#include "Lumivast.EntityModel.Synchronization/Services/Database/DatabaseService.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/Database/DatabaseTestSupport.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

using Lumivast::Testing::WaitFor;
using Models::Database::User::ActiveUser;

class DatabaseServiceTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests do not run without a
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(_folder.isValid());
        Paths = std::make_shared<Tests::FolderPathService>(_folder.path());
        Schemas = std::make_shared<Tests::HookedSchemaManager>();
        Service = std::make_shared<DatabaseService>(Paths, Implementations::SimpleStatusConstraints::DefaultCollection(),
                                                    std::make_shared<Tests::TestEntityDefinition>(), Schemas);
    }

    // The suffix goes after the extension, as SQLite names its side files: "-wal" gives the user's
    // id followed by .db-wal.
    [[nodiscard]] QString FileOf(const QUuid& user, const char* suffix = "") const
    {
        return QDir(_folder.path()).filePath(user.toString(QUuid::WithoutBraces) + QStringLiteral(".db") + QLatin1String(suffix));
    }
    static int BusyTimeout(const DbConnection::AsyncConnection& connection)
    {
        return WaitFor(connection->ExecuteScalarAsync<int>(QStringLiteral("pragma busy_timeout")));
    }

    // Declared first and so destroyed last, after the fixture has let go of the service that has
    // files open in it.
    QTemporaryDir _folder;
    std::shared_ptr<Tests::FolderPathService> Paths;
    std::shared_ptr<Tests::HookedSchemaManager> Schemas;
    std::shared_ptr<DatabaseService> Service;
};

TEST_F(DatabaseServiceTest, TheMainBundleIsOpenedOnceWithItsSchema)
{
    std::shared_ptr<DbConnection> first;
    std::shared_ptr<DbConnection> second;
    // Two first calls at once: one opening, the same bundle for both.
    WaitFor([&]() -> QCoro::Task<> {
        // QCoro tasks start running when called, so the second call enters the service before the
        // first has been awaited. Awaiting each in turn would not test the overlap.
        auto a = Service->MainConnection();
        auto b = Service->MainConnection();
        first = co_await std::move(a);
        second = co_await std::move(b);
    }());
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, WaitFor(Service->MainConnection()));
    // The main database belongs to no user, hence the null id.
    EXPECT_TRUE(first->Id().isNull());
    EXPECT_TRUE(QFile::exists(QDir(_folder.path()).filePath(QStringLiteral("main.db"))));
    EXPECT_EQ(first->EntityManager()->ManagedEntityTypes(), std::vector<std::type_index>{typeid(ActiveUser)});
    EXPECT_EQ(WaitFor(first->Connection()->ExecuteScalarAsync<int>(QStringLiteral("pragma user_version"))), 2);
    EXPECT_EQ(BusyTimeout(first->Connection()), 1000);
    // The main bundle has a single connection; asking for the second one throws instead of
    // returning null.
    EXPECT_THROW((void)first->SynchronizationConnection(), Common::System::InvalidOperationException);
    // Three requests for the bundle, two of them overlapping, have set up the folder once.
    EXPECT_EQ(Paths->Calls.load(), 1);

    // The lambda's result, the number of inserted rows, comes back as the result of the
    // transaction call.
    const int written = WaitFor(Service->RunInMainTransaction<int>([](std::shared_ptr<DbConnection> main) -> QCoro::Task<int> {
        auto row = std::make_shared<ActiveUser>();
        row->UserId = QUuid::createUuid();
        QCoro::Task<int> inserting = main->Connection()->InsertAsync(row);
        co_return co_await std::move(inserting);
    }));
    EXPECT_EQ(written, 1);
}

TEST_F(DatabaseServiceTest, AUserDatabaseIsOpenedTwiceWithThePragmasOnBoth)
{
    const QUuid user = QUuid::createUuid();
    // Asking for the current user opens nothing: the answer is null until UserConnection has been
    // called.
    EXPECT_EQ(WaitFor(Service->GetCurrentUserConnection()), nullptr);
    const auto bundle = WaitFor(Service->UserConnection(user));
    EXPECT_EQ(bundle->Id(), user);
    EXPECT_EQ(WaitFor(Service->UserConnection(user)), bundle);
    EXPECT_EQ(WaitFor(Service->GetCurrentUserConnection()), bundle);
    EXPECT_TRUE(QFile::exists(FileOf(user)));
    EXPECT_NE(bundle->Connection(), bundle->SynchronizationConnection());
    EXPECT_EQ(BusyTimeout(bundle->Connection()), 1000);
    EXPECT_EQ(BusyTimeout(bundle->SynchronizationConnection()), 1000);
    EXPECT_EQ(WaitFor(bundle->SynchronizationConnection()->ExecuteScalarAsync<int>(QStringLiteral("pragma user_version"))), 4);
    EXPECT_NE(bundle->SynchronizationEntityManager()->RepositoryFor<Tests::Mould>(), nullptr);
    EXPECT_NE(bundle->SyncStateEntityManager()->RepositoryFor<Tests::Mould>(), nullptr);

    // A row the application writes is seen by the run's connection.
    auto row = Tests::MakeMould("shared");
    ASSERT_TRUE(WaitFor(bundle->SyncStateEntityManager()->RepositoryFor<Tests::Mould>()->Insert(row)));
    EXPECT_EQ(WaitFor(bundle->SynchronizationConnection()->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from Mould"))), 1);

    // Closing another user's database changes nothing.
    WaitFor(Service->CloseUserConnection(QUuid::createUuid()));
    EXPECT_EQ(WaitFor(Service->GetCurrentUserConnection()), bundle);
    WaitFor(Service->CloseUserConnection(user));
    EXPECT_EQ(WaitFor(Service->GetCurrentUserConnection()), nullptr);
    // A holder of the closed bundle gets errors, not a crash.
    EXPECT_THROW((void)WaitFor(bundle->Connection()->ExecuteScalarAsync<int>(QStringLiteral("select 1"))), std::exception);

    // A null id is refused. The message is compared because it carries the bare parameter name.
    try {
        (void)WaitFor(Service->UserConnection(QUuid()));
        FAIL();
    } catch (const Common::System::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("userId"));
    }
}

TEST_F(DatabaseServiceTest, ASwitchOfUserClosesBothOldConnectionsBeforeTheNewFileOpens)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    const auto old = WaitFor(Service->UserConnection(first));
    // Has to hold before the switch; without the file here, its absence later would say nothing
    // about closing.
    ASSERT_TRUE(QFile::exists(FileOf(first, "-wal")));

    // SQLite removes the write-ahead file when the last connection to the database closes.
    bool oldStillOpen = true;
    // The hook runs while the second database is being opened. The flag starts as true, so the
    // test also fails if the hook is never called.
    Schemas->OnUserManager = [&] { oldStillOpen = QFile::exists(FileOf(first, "-wal")); };
    const auto next = WaitFor(Service->UserConnection(second));
    EXPECT_FALSE(oldStillOpen);
    EXPECT_EQ(next->Id(), second);
    EXPECT_EQ(WaitFor(Service->GetCurrentUserConnection()), next);
    // The old bundle still exists because this test holds it, but its connection has been closed
    // beneath it.
    EXPECT_THROW((void)WaitFor(old->SynchronizationConnection()->ExecuteScalarAsync<int>(QStringLiteral("select 1"))),
                 std::exception);
}

// A main database whose set-up failed half-way is set up in full by the next call: pragmas and
// schema, not a connection left registered without them.
TEST_F(DatabaseServiceTest, AFailedSetupOfTheMainDatabaseIsRepeatedInFullByTheNextCall)
{
    // A folder where the write-ahead log cannot be made: the journal pragma fails after the file
    // was opened (a folder in place of the log file blocks it even for root).
    const QDir folder(_folder.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("main.db-wal")));
    EXPECT_THROW((void)WaitFor(Service->MainConnection()), std::exception);

    // The obstacle must really be gone, or the second attempt would fail for the same reason as
    // the first.
    ASSERT_TRUE(folder.rmdir(QStringLiteral("main.db-wal")));
    const auto main = WaitFor(Service->MainConnection());
    ASSERT_TRUE(main);
    EXPECT_EQ(WaitFor(main->Connection()->ExecuteScalarAsync<QString>(QStringLiteral("pragma journal_mode"))),
              QStringLiteral("wal"));
    EXPECT_EQ(BusyTimeout(main->Connection()), 1000);
    EXPECT_EQ(WaitFor(main->Connection()->ExecuteScalarAsync<int>(QStringLiteral("pragma user_version"))), 2);
    auto row = std::make_shared<ActiveUser>();
    row->UserId = QUuid::createUuid();
    // The insert needs the ActiveUser table, so it confirms that the schema was created and not
    // just the version number written.
    EXPECT_EQ(WaitFor(main->Connection()->InsertAsync(row)), 1);
    // Once a set-up has succeeded its bundle is kept, as after a first call without trouble.
    EXPECT_EQ(WaitFor(Service->MainConnection()), main);
}

// Unlike a failed main set-up, a failed folder set-up is remembered, and the main and the user
// database both report it.
TEST_F(DatabaseServiceTest, AFailedSetupOfTheFolderStaysTheAnswer)
{
    auto failing = std::make_shared<Tests::FolderPathService>(_folder.path(), true);
    DatabaseService service(failing, Implementations::SimpleStatusConstraints::DefaultCollection(),
                            std::make_shared<Tests::TestEntityDefinition>(), Schemas);
    // The path service's own exception type reaches the caller unchanged.
    EXPECT_THROW((void)WaitFor(service.MainConnection()), std::runtime_error);
    EXPECT_THROW((void)WaitFor(service.UserConnection(QUuid::createUuid())), std::runtime_error);
    // The counter goes up before the path service throws, so 1 means that the second call got the
    // stored failure and made no new attempt.
    EXPECT_EQ(failing->Calls.load(), 1);
    EXPECT_THROW(DatabaseService(nullptr, Implementations::SimpleStatusConstraints::DefaultCollection(),
                                 std::make_shared<Tests::TestEntityDefinition>(), Schemas),
                 Common::System::ArgumentNullException);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database
