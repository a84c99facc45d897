/*
 * Exercises the service that opens, labels, looks up and closes database connections, using real
 * files in a temporary folder. A label is resolved first, with null standing for MAIN; setting it
 * up opens a file, records the connection and then raises the setup event. Schema managers are
 * recorded per label and run through ApplySchema. Closing forgets the label at once, while the
 * connection itself ends after the work queued on it. Most tests follow that life cycle, so the
 * order of their calls matters.
 */
#include "Lumivast.Common.Sqlite/Services/DatabaseConnectionService.h"

#include "Lumivast.Common.Sqlite/Configurations/DatabaseConfiguration.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common.Sqlite/Services/DatabaseAware.h"
#include "Lumivast.Common.Sqlite/Services/DatabaseAwareService.h"
#include "Lumivast.Common/System/Exceptions.h"

#include "../TestRecords.h"
#include "tests/Lumivast.Common/Debugging/LogCapture.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

namespace Lumivast::Common::Sqlite::Tests {

using Lumivast::Testing::WaitFor;
using Services::DatabaseConnectionService;

namespace {

//! Counts the calls of a schema manager that touches nothing.
class CountingSchemaManager : public ISchemaManager
{
public:
    // Together with the target of 0, this is a fixed answer to satisfy the interface. The tests
    // look at the counters and not at versions.
    [[nodiscard]] QCoro::Task<std::int32_t> GetDatabaseSchemaVersion(Connection) override { co_return 0; }
    [[nodiscard]] std::uint32_t TargetSchemaVersion() const override { return 0; }
    void SetTargetSchemaVersion(std::uint32_t) override {}
    [[nodiscard]] QCoro::Task<> Recreate(Connection) override
    {
        ++Recreates;
        co_return;
    }
    [[nodiscard]] QCoro::Task<> Update(Connection) override
    {
        ++Updates;
        co_return;
    }
    [[nodiscard]] QCoro::Task<> Create(Connection) override { co_return; }
    [[nodiscard]] QCoro::Task<> Drop(Connection) override { co_return; }

    // Separate counters show which of the two paths ApplySchema took, and that it took it once.
    int Recreates = 0;
    int Updates = 0;
};

// Returns the message of a library exception, or a null string when the action succeeds, so
// comparing with an expected message also fails if nothing was thrown. Exceptions of other kinds
// pass through and fail the test.
template <typename F>
QString FailureOf(F&& action)
{
    try {
        action();
    } catch (const System::Exception& error) {
        return error.Message();
    }
    return QString();
}

} // namespace

class DatabaseConnectionServiceTest : public ::testing::Test
{
protected:
    // Must stay declared before Service. Members are initialised in this order, so the path exists
    // when the service is configured, and destroyed in reverse, so the service goes before its
    // folder.
    Lumivast::Testing::TemporaryDatabaseFolder Folder;
    std::shared_ptr<DatabaseConnectionService> Service = std::make_shared<DatabaseConnectionService>(
        std::make_shared<Configurations::DatabaseConfiguration>(Folder.FolderPath()));
};

TEST_F(DatabaseConnectionServiceTest, ANullLabelIsMain)
{
    EXPECT_EQ(Service->MainConnection(), nullptr);
    const auto connection = Service->SetupConnection(QString());
    // The file is named after the label in lower case: MAIN becomes main.db.
    EXPECT_TRUE(QFileInfo::exists(Folder.FilePath(QStringLiteral("main.db"))));
    EXPECT_EQ(Service->MainConnection(), connection);
    EXPECT_EQ(Service->GetConnectionByLabel(QString()), connection);
    EXPECT_EQ(Service->GetConnectionByLabel(QStringLiteral("MAIN")), connection);
    // The label comes back in its resolved form, although the connection was set up with null.
    EXPECT_EQ(Service->GetLabelForConnection(connection), QStringLiteral("MAIN"));
    EXPECT_EQ(DatabaseConnectionService::ResolveConnectionLabel(QStringLiteral("")), QStringLiteral(""));

    // The settings every connection of the service opens with.
    const auto& settings = connection->SynchronousConnection()->ConnectionString();
    EXPECT_EQ(settings.OpenFlags, Database::SQLiteOpenFlag::ReadWrite | Database::SQLiteOpenFlag::Create);
    EXPECT_TRUE(settings.StoreDateTimeAsTicks);
    EXPECT_TRUE(settings.StoreTimeSpanAsTicks);
    EXPECT_EQ(settings.DateTimeStringFormat, QStringLiteral("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff"));
    EXPECT_TRUE(settings.Key.isEmpty());
}

TEST_F(DatabaseConnectionServiceTest, LabelsAreCaseSensitiveAndSetUpOnce)
{
    const auto upper = Service->SetupConnection(QStringLiteral("MAIN"));
    // Another label, although its file name is the same.
    const auto lower = Service->SetupConnection(QStringLiteral("main"));
    // Two labels give two connections, even though both open main.db. The lookup goes by the exact
    // label and not by the path.
    EXPECT_NE(upper, lower);
    EXPECT_EQ(Service->GetLabelForConnection(lower), QStringLiteral("main"));

    // Null resolves to MAIN, which is taken, so the call is refused and the message shows the
    // resolved label. The connection set up first stays in place.
    EXPECT_EQ(FailureOf([&] { (void)Service->SetupConnection(QString()); }),
              QStringLiteral("A connection with label MAIN has already been setup"));
    EXPECT_EQ(Service->MainConnection(), upper);

    // Identity, not the file: a connection of the same file that the service does not hold.
    const auto stranger = Service->CreateSqliteConnection(Folder.FilePath(QStringLiteral("main.db")));
    // CreateSqliteConnection opens a connection without recording it, so no label is found. A null
    // connection gives the same null answer instead of an exception.
    EXPECT_TRUE(Service->GetLabelForConnection(stranger).isNull());
    EXPECT_TRUE(Service->GetLabelForConnection(nullptr).isNull());
}

// Lookups answer an unknown label with null, while operations that need a connection throw and
// name the label. Callers of the lookups have to check the result.
TEST_F(DatabaseConnectionServiceTest, UnknownLabels)
{
    EXPECT_EQ(Service->GetConnectionByLabel(QStringLiteral("nope")), nullptr);
    EXPECT_EQ(Service->GetSchemaManager(QStringLiteral("nope")), nullptr);
    EXPECT_EQ(FailureOf([&] { WaitFor(Service->ApplySchema(std::make_shared<CountingSchemaManager>(), QStringLiteral("nope"))); }),
              QStringLiteral("There is no connection with label nope"));
    EXPECT_EQ(FailureOf([&] { WaitFor(Service->CloseConnection(QStringLiteral("nope"))); }),
              QStringLiteral("There is no connection with label nope"));
    EXPECT_THROW(DatabaseConnectionService(nullptr), System::ArgumentNullException);
}

TEST_F(DatabaseConnectionServiceTest, ApplySchemaRecordsTheSchemaAndUpdatesOrRecreates)
{
    (void)Service->SetupConnection(QString());
    // Setting up a connection records no schema manager; that happens in ApplySchema.
    EXPECT_EQ(Service->GetSchemaManager(QString()), nullptr);

    auto first = std::make_shared<CountingSchemaManager>();
    WaitFor(Service->ApplySchema(first, QString()));
    EXPECT_EQ(first->Updates, 1);
    EXPECT_EQ(first->Recreates, 0);
    EXPECT_EQ(Service->GetSchemaManager(QStringLiteral("MAIN")), first);

    auto second = std::make_shared<CountingSchemaManager>();
    // The flag is read when a schema is applied, so it can be switched on after an earlier update.
    // The second manager then recreates and takes the place of the first under the same label.
    Service->SetForceSchemaRecreation(true);
    WaitFor(Service->ApplySchema(second, QStringLiteral("MAIN")));
    EXPECT_EQ(second->Recreates, 1);
    EXPECT_EQ(second->Updates, 0);
    EXPECT_EQ(Service->GetSchemaManager(QString()), second);
}

// The connection is recorded before the event is raised. A handler can therefore look it up, and a
// handler that throws does not undo the setup.
TEST_F(DatabaseConnectionServiceTest, TheSetupEventRunsOutsideAndAfterTheSetup)
{
    std::vector<std::shared_ptr<Database::SQLiteAsyncConnectionExt>> seen;
    const IDatabaseSetup* sender = nullptr;
    auto subscription = Service->ConnectionSetup().SubscribeScoped(
        [&](IDatabaseSetup& setup, const Events::ConnectionEventArgs& args) {
            sender = &setup;
            seen.push_back(args.Connection());
            // The lock is not held: the service answers from inside the handler.
            EXPECT_EQ(Service->GetConnectionByLabel(QStringLiteral("first")), args.Connection());
        });
    const auto first = Service->SetupConnection(QStringLiteral("first"));
    EXPECT_EQ(sender, Service.get());
    // Read right after the setup returns, so the handler must have finished by then, having run
    // once.
    EXPECT_EQ(seen, std::vector<std::shared_ptr<Database::SQLiteAsyncConnectionExt>>{first});
    // The first handler expects the label "first" to belong to the connection it is given, so it
    // would fail when "second" is set up below.
    subscription.Unsubscribe();

    // A failing handler fails the call; the label stays set up.
    auto failing = Service->ConnectionSetup().SubscribeScoped(
        [](IDatabaseSetup&, const Events::ConnectionEventArgs&) { throw std::runtime_error("handler failed"); });
    // The handler's exception reaches the caller as it was thrown, not wrapped in a library type.
    EXPECT_THROW((void)Service->SetupConnection(QStringLiteral("second")), std::runtime_error);
    EXPECT_NE(Service->GetConnectionByLabel(QStringLiteral("second")), nullptr);
}

TEST_F(DatabaseConnectionServiceTest, AFileThatCannotBeOpenedLeavesNothingBehind)
{
    // SQLite can create a missing file but not a missing folder, so opening fails here even with
    // the create flag.
    DatabaseConnectionService service(std::make_shared<Configurations::DatabaseConfiguration>(
        Folder.FilePath(QStringLiteral("missing/folder"))));
    int raised = 0;
    auto subscription = service.ConnectionSetup().SubscribeScoped(
        [&](IDatabaseSetup&, const Events::ConnectionEventArgs&) { ++raised; });
    EXPECT_THROW((void)service.SetupConnection(QString()), Database::SQLiteException);
    // The label is not recorded and no event is raised when opening fails, so the caller may try
    // the same label again.
    EXPECT_EQ(service.MainConnection(), nullptr);
    EXPECT_EQ(raised, 0);
}

TEST_F(DatabaseConnectionServiceTest, ClosingRunsTheQueuedWorkFirst)
{
    const auto connection = Service->SetupConnection(QString());
    WaitFor(connection->CreateTableAsync<Mould>());

    // Queued, not awaited: the close comes after them on the connection's executor.
    std::vector<QCoro::Task<int>> inserts;
    // All 50 inserts are started before any result is awaited, so some may still be waiting when
    // the close is requested.
    for (int i = 0; i < 50; ++i)
        inserts.push_back(connection->InsertAsync(MakeMould(QStringLiteral("M%1").arg(i), i)));
    QCoro::Task<> close = Service->CloseConnection(QString());
    // Checked before the close is awaited: the label is free while the old connection may still be
    // finishing its work.
    EXPECT_EQ(Service->MainConnection(), nullptr); // forgotten at once
    WaitFor(std::move(close));
    // Each insert must report one row. An insert dropped by the close would throw or return
    // something else here.
    for (auto& insert : inserts)
        EXPECT_EQ(WaitFor(std::move(insert)), 1);

    // The caller still holds the old connection object, but it refuses further work once closed.
    EXPECT_THROW((void)WaitFor(connection->ExecuteAsync(QStringLiteral("select 1"))), System::ObjectDisposedException);

    // Set up again: a new connection on the same file, with every row.
    const auto reopened = Service->SetupConnection(QString());
    EXPECT_NE(reopened, connection);
    EXPECT_EQ(WaitFor(reopened->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from moulds"))), 50);
}

// A close that SQLite refuses does not throw to the caller. It ends as a warning in the log, and
// the label is forgotten all the same.
TEST_F(DatabaseConnectionServiceTest, AFailingCloseIsLogged)
{
    Debugging::Testing::LogCapture log;
    const auto connection = Service->SetupConnection(QString());
    WaitFor(connection->CreateTableAsync<Mould>());
    (void)WaitFor(connection->InsertAsync(MakeMould(QStringLiteral("A"), 1)));
    (void)WaitFor(connection->InsertAsync(MakeMould(QStringLiteral("B"), 2)));
    {
        // A statement still stepping keeps SQLite from closing.
        auto lock = connection->SynchronousConnection()->Lock();
        // The rows are fetched one at a time. With two rows in the table, stopping at the first
        // leaves the statement unfinished, and it has to live until the close has been tried,
        // hence the inner scope.
        auto rows = lock->DeferredQuery<Mould>(QStringLiteral("select * from moulds"));
        auto row = rows.begin();
        ASSERT_NE(*row, nullptr);
        // The lock is given up before the close so that the open statement, and not a held lock,
        // is what stands in the way.
        lock.Dispose();
        WaitFor(Service->CloseConnection(QString()));
    }
    bool warned = false;
    for (const auto& entry : log.Entries()) {
        // Compares the start of the message alone, as the reason that follows is not part of this
        // check.
        if (entry.Severity == Debugging::Severity::Warning
            && entry.Message.startsWith(QStringLiteral("Could not close Database Connection! ")))
            warned = true;
    }
    EXPECT_TRUE(warned);
    EXPECT_EQ(Service->MainConnection(), nullptr);
}

TEST_F(DatabaseConnectionServiceTest, DatabaseAwareAsksTheProviderEachTime)
{
    // Built while no connection exists. The same object later returns the new connection, which
    // shows that it asks the provider on each call and keeps no earlier null answer.
    Services::DatabaseAware aware(Service);
    EXPECT_EQ(aware.ConnectionProvider(), Service);
    EXPECT_EQ(aware.MainConnection(), nullptr);
    EXPECT_EQ(aware.SynchronousMainConnection(), nullptr);
    const auto connection = Service->SetupConnection(QString());
    EXPECT_EQ(aware.MainConnection(), connection);
    EXPECT_EQ(aware.SynchronousMainConnection(), connection->SynchronousConnection());
    // Caught by hand because the parameter name is checked as well as the exception type.
    try {
        Services::DatabaseAware missing(nullptr);
        FAIL();
    } catch (const System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("connectionProvider"));
    }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The type is marked deprecated, so the warning is silenced around these lines only. It must
    // give the same answers as DatabaseAware and also refuse a null provider.
    Services::DatabaseAwareService older(Service);
    EXPECT_EQ(older.MainConnection(), connection);
    EXPECT_EQ(older.SynchronousMainConnection(), connection->SynchronousConnection());
    EXPECT_THROW(Services::DatabaseAwareService(nullptr), System::ArgumentNullException);
#pragma GCC diagnostic pop
}

} // namespace Lumivast::Common::Sqlite::Tests
