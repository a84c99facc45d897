/*
 * Runs the step chain built by SyncChainBuilder against recording services and a SQLite file, then
 * checks the order of calls, the collected failures and the rows left behind. The fixture prepares
 * the tables and the context, and Run builds a chain, awaits it and hands back the exceptions
 * gathered in its parameter. The recording services write to one shared call list and take their
 * failures from one set of switches, so a test sets the switches first, runs, and compares
 * afterwards. Tests that expect building or running to throw assemble the chain themselves.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncChainBuilder.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityManager.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/RefreshTokenRefreshStrategy.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/VersionStorageModel.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/LastRepairSync.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/SyncTypeRegistry.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/LiveConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapterRegistry.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationConstants.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationContext.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/TableVersionStorage.h"
#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/Synchronization/RecordingChainServices.h"
#include "tests/support/AsyncTest.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {
namespace {

using Lumivast::Testing::WaitFor;
using Models::Database::User::LastSuccessfulSyncDate;
using Models::Synchronization::LastRepairSync;
using namespace Testing;

// The engine's chain over recording blob and log services and a real user database file with
// the tables the finaliser writes.
class SyncChainBuilderTest : public ::testing::Test
{
protected:
    // Everything a run touches has to exist before the test body starts, so each table creation is
    // awaited here.
    void SetUp() override
    {
        // Mould is the type the repair cases pass in and later read back from LastRepairSync.
        Models::Synchronization::SyncTypeRegistry::Register<Tests::Mould>();
        // The file lies in the fixture's own temporary directory, so each test starts with an
        // empty database.
        Connection = std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(
            std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(QDir(Folder.path()).filePath("user.db")));
        WaitFor(Connection->CreateTableAsync<LastSuccessfulSyncDate>());
        WaitFor(Connection->CreateTableAsync<LastRepairSync>());
        WaitFor(Connection->CreateTableAsync<Models::Database::VersionStorageModel>());
        // Both the version storage and the entity manager work on the one connection, so they see
        // the same file as the row checks. The adapter registry stays empty, which is enough
        // because the runs carry no entity builders.
        Context = std::make_shared<SynchronizationContext>(
            std::make_shared<TableVersionStorage>(Connection), std::make_shared<EntityModel::Sqlite::SqliteEntityManager>(Connection),
            std::make_shared<Remote::RemoteAdapterRegistry>(), SynchronizationConstants::StatusConstraintsCollection());
    }

    // The arguments stand in the order in which the last test leaves them out one by one. The
    // services are shared with the fixture, so their calls can be inspected after the builder is
    // gone.
    [[nodiscard]] SyncChainBuilder MakeBuilder()
    {
        return SyncChainBuilder(Blobs, Logs, Cache, Provider, Uploads);
    }

    //! One run of the chain without record types; its failures.
    std::vector<std::exception_ptr> Run(std::optional<std::type_index> repairType, int concurrency = 2)
    {
        // The concurrency has to be set before the chain is built, since a value of 0 already
        // fails there. The default of 2 turns up again in the recorded call "blobs.sync 2".
        SynchronizationSettings settings(SynchronizationDirection::Both);
        settings.SetConcurrency(concurrency);
        auto chain = MakeBuilder().BuildSynchronizationSteps(settings, Context, Connection, repairType);
        auto parameter = std::make_shared<SynchronizationParameter>(SynchronizationDirection::Both,
                                                                    SynchronizationParameter::EntityBuilderList());
        // A failing step does not throw out of this wait; its exception is added to the parameter,
        // which is therefore read only after the run. A failed write of the sync date does come
        // out here.
        WaitFor(chain->Run(parameter));
        return parameter->Exceptions();
    }

    // Takes a bare table name, because the quotes are added here: LastRepairSync becomes select
    // count(*) from "LastRepairSync".
    [[nodiscard]] int Rows(const QString& table)
    {
        return WaitFor(Connection->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from \"%1\"").arg(table)));
    }

    // Declared first and so destroyed last: Context and Connection give up their shares of the
    // database before the directory is removed.
    QTemporaryDir Folder;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> Connection;
    SynchronizationContextPtr Context;
    // The call list and the switches must stay above the services built from them, as members are
    // initialised in order of declaration. Tests clear or assign them in place, and the services
    // see the change without being rebuilt.
    Calls Recorded;
    FaultSwitches Faults;
    std::shared_ptr<RecordingBlobs> Blobs = std::make_shared<RecordingBlobs>(Recorded, Faults);
    std::shared_ptr<RecordingUploads> Uploads = std::make_shared<RecordingUploads>(Recorded, Faults);
    std::shared_ptr<RecordingCache> Cache = std::make_shared<RecordingCache>(Recorded);
    std::shared_ptr<RecordingLogs> Logs = std::make_shared<RecordingLogs>(Recorded, Faults);
    // Never asked for a client by the steps.
    std::shared_ptr<Services::Configuration::LiveConfiguration> Configuration =
        std::make_shared<Services::Configuration::LiveConfiguration>();
    // Needed only because the builder rejects a null provider.
    ClientProvider::IHttpClientProviderPtr Provider = std::make_shared<ClientProvider::HttpClientProvider>(
        Configuration,
        std::make_shared<HttpTools::RefreshingDelegatingDataProvider>(
            Configuration, HttpTools::RefreshStrategies::RefreshTokenRefreshStrategy::Default()),
        nullptr, nullptr);
};

// A failure in one step must not keep the later steps from running. The success date is written
// only after a clean run, while the repair row is written in every case.
TEST_F(SyncChainBuilderTest, StepsRunInOrderAndEachFailureIsCollectedWhileTheFinaliserStillStampsTheRepair)
{
    // The recorded text holds the id without braces, so the expected entry is formatted the same
    // way.
    const QString uploaded = QStringLiteral("uploads.delete ") + Blobs->Uploaded.front().toString(QUuid::WithoutBraces);
    // Switches left out of a case stay off, so {} stands for a run without failures.
    struct Case
    {
        const char* Name;
        FaultSwitches Faults;
        Calls Expected;
    };
    // A failing call still appears in the list, since it is recorded before it throws. With
    // BlobList set, "blobs.list" is therefore the last entry of the blob step, and "logs.clean"
    // follows from the next step.
    const Case cases[] = {
        {"clean run", {}, {"uploads.prepare", "blobs.sync 2", "blobs.list", "cache.keep 2", uploaded, "logs.clean"}},
        {"upload preparation fails", {.Prepare = true},
         {"uploads.prepare", "blobs.sync 2", "blobs.list", "cache.keep 2", uploaded, "logs.clean"}},
        {"blob transfer fails: the rest of the blob step is skipped", {.BlobSync = true},
         {"uploads.prepare", "blobs.sync 2", "logs.clean"}},
        {"a file name that is no GUID: no cache clean-up, no upload record deleted", {.BlobList = true},
         {"uploads.prepare", "blobs.sync 2", "blobs.list", "logs.clean"}},
        {"log clean-up fails", {.LogClean = true},
         {"uploads.prepare", "blobs.sync 2", "blobs.list", "cache.keep 2", uploaded, "logs.clean"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The fixture lives through the whole loop, so the list would otherwise grow from case to
        // case.
        Recorded.clear();
        Faults = c.Faults;
        // Without the deletions the row from the clean run would still be counted in the second
        // case, where 0 is expected.
        WaitFor(Connection->ExecuteAsync(QStringLiteral("delete from \"LastSuccessfulSyncDate\"")));
        WaitFor(Connection->ExecuteAsync(QStringLiteral("delete from \"LastRepairSync\"")));
        // Must name each switch used in the table; a failing case missed here would be expected to
        // leave no failure and one success date.
        const bool clean = !c.Faults.Prepare && !c.Faults.BlobSync && !c.Faults.BlobList && !c.Faults.LogClean;

        const auto failures = Run(std::type_index(typeid(Tests::Mould)));

        EXPECT_EQ(Recorded, c.Expected);
        // One fault gives exactly one failure, even where it makes the rest of its step drop out:
        // skipped calls are not reported as failures.
        EXPECT_EQ(failures.size(), clean ? 0U : 1U);
        EXPECT_EQ(Rows(QStringLiteral("LastSuccessfulSyncDate")), clean ? 1 : 0);
        const auto repaired = WaitFor(Connection->QueryAsync<LastRepairSync>(QStringLiteral("select * from \"LastRepairSync\"")));
        // Fatal on purpose, because front() on an empty result would be undefined.
        ASSERT_EQ(repaired.size(), 1U);
        EXPECT_EQ(repaired.front()->SyncType(), std::type_index(typeid(Tests::Mould)));
    }
}

// Counterpart to the repair cases: a clean run with no type given stamps the success date alone.
TEST_F(SyncChainBuilderTest, WithoutRepairTypeNoRepairRowAndTheBlobStepGetsTheRunsConcurrency)
{
    const auto failures = Run(std::nullopt, 1);
    EXPECT_TRUE(failures.empty());
    // Index 1, because "uploads.prepare" is recorded first. The 1 in the text is the concurrency
    // passed to Run, in place of its default of 2.
    EXPECT_EQ(Recorded.at(1), QStringLiteral("blobs.sync 1"));
    EXPECT_EQ(Rows(QStringLiteral("LastRepairSync")), 0);
    EXPECT_EQ(Rows(QStringLiteral("LastSuccessfulSyncDate")), 1);
}

// Marks the limit of failure collection: what goes wrong while the dates are written is thrown to
// whoever awaits the chain.
TEST_F(SyncChainBuilderTest, AFailingWriteOfTheDatesEndsTheChain)
{
    // SetUp created the table, so dropping it makes just the insert of the success date fail while
    // the earlier steps run normally.
    WaitFor(Connection->ExecuteAsync(QStringLiteral("drop table \"LastSuccessfulSyncDate\"")));
    SynchronizationSettings settings(SynchronizationDirection::Both);
    auto chain = MakeBuilder().BuildSynchronizationSteps(settings, Context, Connection, std::nullopt);
    auto parameter = std::make_shared<SynchronizationParameter>(SynchronizationDirection::Both,
                                                                SynchronizationParameter::EntityBuilderList());
    EXPECT_ANY_THROW(WaitFor(chain->Run(parameter)));
    EXPECT_TRUE(parameter->Exceptions().empty()); // the chain's caller collects it, not the step
}

// The check belongs to building, so no step has run and no parameter is needed when it fails.
TEST_F(SyncChainBuilderTest, NoConcurrencyFailsWhileTheChainIsBuilt)
{
    SynchronizationSettings settings(SynchronizationDirection::Both);
    settings.SetConcurrency(0);
    // Caught by hand instead of with EXPECT_THROW, so that the message can be compared too.
    try {
        (void)MakeBuilder().BuildSynchronizationSteps(settings, Context, Connection, std::nullopt);
        FAIL() << "a chain without workers was built";
    } catch (const Common::System::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Need > 0 concurrency!"));
    }
}

TEST_F(SyncChainBuilderTest, DescribesStepsAndNamesTheFirstMissingService)
{
    const auto builder = MakeBuilder();
    EXPECT_EQ(builder.GetDescriptionForStep(0), QStringLiteral("Sync-Step 0"));
    EXPECT_EQ(builder.GetDescriptionForStep(12), QStringLiteral("Sync-Step 12"));
    // The number is formatted as given, without a range check, so negative indexes keep their
    // sign.
    EXPECT_EQ(builder.GetDescriptionForStep(-3), QStringLiteral("Sync-Step -3"));

    // Builds a builder with exactly one null argument, chosen by position, and returns the
    // parameter name carried by the exception. For which == 3 only the provider is null, giving
    // "httpClientProvider".
    const auto missing = [&](int which) {
        try {
            SyncChainBuilder(which == 0 ? nullptr : Blobs, which == 1 ? nullptr : Logs, which == 2 ? nullptr : Cache,
                             which == 3 ? nullptr : Provider, which == 4 ? nullptr : Uploads);
        } catch (const Common::System::ArgumentNullException& e) {
            return e.ParamName();
        }
        return QString();
    };
    // Has to keep the order of the constructor arguments, since the index of a name is also the
    // position set to null.
    const QStringList names = {"blobService", "exceptionLogService", "cacheCleaner", "httpClientProvider",
                               "blobUploadIdentityManager"};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(missing(i), names[i]);
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
