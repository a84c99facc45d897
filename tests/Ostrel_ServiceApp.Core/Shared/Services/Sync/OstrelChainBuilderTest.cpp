/*
 * Runs the application's synchronization chain against recording services, a user database and a
 * record builder that only notes it was asked, then compares the collected call list with the
 * expected one. The recorders share one list, so its order is the order in which the steps reached
 * them. The fixture supplies builder, context and run parameter; the tests cover a whole run, the
 * step descriptions, the constructor's null checks and the entity step run alone.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelChainBuilder.h"

#include "tests/Lumivast.EntityModel.Synchronization/Services/Synchronization/RecordingChainServices.h"
#include "tests/Ostrel_ServiceApp.Core/support/SignedInUserDatabase.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.ContentModel/Threading/TaskChain.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityManager.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IEntitySynchronisationBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/RefreshTokenRefreshStrategy.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapterRegistry.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationConstants.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationContext.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/TableVersionStorage.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/QAConfig.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync;
using Lumivast::Testing::WaitFor;

namespace {

namespace Engine = Lumivast::EntityModel::Synchronization;

using namespace Engine::Services::Synchronization::Testing;

// A record type of the run without workers, which records that the entity step built it.
class RecordingEntities final : public Engine::Implementations::TaskFunction::IEntitySynchronisationBuilder
{
public:
    // Keeps a reference, so the list must outlive this object; the tests pass the fixture's
    // Recorded.
    explicit RecordingEntities(Calls& calls) : _calls(calls) {}
    Engine::Implementations::TaskFunction::EntitySynchronizationParameterPtr
    Build(Engine::SynchronizationParameterPtr parameter,
          std::shared_ptr<Engine::Services::Synchronization::ISynchronizationContext>) override
    {
        // Written at the moment of the call, so the place of this entry in the list shows when the
        // entity step asked this record type.
        _calls.push_back(QStringLiteral("entities"));
        // The run's parameter is passed on, while the other two arguments stay empty.
        return std::make_shared<Engine::Implementations::TaskFunction::EntitySynchronizationParameter>(
            std::move(parameter), std::nullopt, nullptr);
    }

private:
    Calls& _calls;
};

// The application's chain over recording services and the application's user database on a
// real file.
class OstrelChainBuilderTest : public ::testing::Test
{
protected:
    // Each call makes a fresh builder over the same recorders, so builders made within one test
    // write into the same list.
    [[nodiscard]] OstrelChainBuilder MakeBuilder() const { return OstrelChainBuilder(Provider, Uploads, Cache, BlobService, Logs); }

    // Builds a new context on each call, but over the one database connection, so that version
    // storage and entity manager work on the same data as the chain. The adapter registry is
    // handed over just as constructed, with nothing registered in it here.
    Engine::Services::Synchronization::SynchronizationContextPtr Context() const
    {
        const auto& connection = Database.Database();
        return std::make_shared<Engine::Services::Synchronization::SynchronizationContext>(
            std::make_shared<Engine::Services::Synchronization::TableVersionStorage>(connection),
            std::make_shared<Lumivast::EntityModel::Sqlite::SqliteEntityManager>(connection),
            std::make_shared<Engine::Services::Synchronization::Remote::RemoteAdapterRegistry>(),
            Engine::Services::Synchronization::SynchronizationConstants::StatusConstraintsCollection());
    }

    //! One run of the chain; the run's failures.
    std::vector<std::exception_ptr> Run(int concurrency, Engine::SynchronizationParameter::EntityBuilderList entities)
    {
        // The direction is given twice: the chain is built from the settings and run with the
        // parameter below, and here both say Both.
        Engine::SynchronizationSettings settings(Engine::SynchronizationDirection::Both);
        settings.SetConcurrency(concurrency);
        // The first test passes std::nullopt in the last place when it counts the steps, so a
        // chain is built both with a type and without one.
        auto chain = MakeBuilder().BuildSynchronizationSteps(settings, Context(), Database.Database(),
                                                             std::type_index(typeid(Models::Mould)));
        auto parameter = std::make_shared<Engine::SynchronizationParameter>(Engine::SynchronizationDirection::Both,
                                                                            std::move(entities));
        // The parameter is shared with the chain and kept here, because the failures of the run
        // are read from it. They may be read only once the run has ended.
        WaitFor(chain->Run(parameter));
        return parameter->Exceptions();
    }

    Ostrel_ServiceApp::Core::Tests::SignedInUserDatabase Database;
    // Members are constructed in the order of their declaration, so Recorded and NoFaults must
    // stand above the recorders whose initialisers use them.
    Calls Recorded;
    const FaultSwitches NoFaults;
    // Stands for the application's blob service: the blob step must reach this very instance.
    std::shared_ptr<RecordingBlobs> BlobService = std::make_shared<RecordingBlobs>(Recorded, NoFaults);
    std::shared_ptr<RecordingUploads> Uploads = std::make_shared<RecordingUploads>(Recorded, NoFaults);
    std::shared_ptr<RecordingCache> Cache = std::make_shared<RecordingCache>(Recorded);
    std::shared_ptr<RecordingLogs> Logs = std::make_shared<RecordingLogs>(Recorded, NoFaults);
    // Kept by the builder and never asked for a client.
    std::shared_ptr<Ostrel_ServiceApp::Core::Shared::Configuration::QAConfig> Configuration =
        std::make_shared<Ostrel_ServiceApp::Core::Shared::Configuration::QAConfig>();
    // Must stay below Configuration: the initialiser hands that same object to the provider and to
    // the refreshing data provider inside it.
    Engine::Services::ClientProvider::IHttpClientProviderPtr Provider =
        std::make_shared<Engine::Services::ClientProvider::HttpClientProvider>(
            Configuration,
            std::make_shared<Engine::HttpTools::RefreshingDelegatingDataProvider>(
                Configuration, Engine::HttpTools::RefreshStrategies::RefreshTokenRefreshStrategy::Default()),
            nullptr, nullptr);
};

} // namespace

TEST_F(OstrelChainBuilderTest, TheRunHasTheEnginesFourStepsInOrderWithTheApplicationsBlobService)
{
    // The concurrency must show in the blob step's entry, for example "blobs.sync 5" in the last
    // pass, while the order of the entries is the same for 1, 2 and 5.
    for (const int concurrency : {1, 2, 5}) {
        SCOPED_TRACE(concurrency);
        // The fixture lives through all three passes, so without this the second pass would
        // compare the entries of two runs with the list expected for one.
        Recorded.clear();
        Engine::SynchronizationSettings settings(Engine::SynchronizationDirection::Incoming);
        settings.SetConcurrency(concurrency);
        // The steps can be counted only on the concrete chain type, hence the cast. This chain is
        // inspected and not run; Run builds one of its own.
        const auto chain = std::dynamic_pointer_cast<Lumivast::ContentModel::Threading::TaskChain<
            Engine::SynchronizationParameterPtr, Engine::SynchronizationParameterPtr>>(
            MakeBuilder().BuildSynchronizationSteps(settings, Context(), Database.Database(), std::nullopt));
        ASSERT_TRUE(chain);
        EXPECT_EQ(chain->Count(), 4u);

        const auto failures = Run(concurrency, {std::make_shared<RecordingEntities>(Recorded)});
        // The four steps leave seven entries. The id in the delete entry is read from the blob
        // recorder after the run, which ties the deletion to the blob that this service lists as
        // uploaded.
        const Calls expected = {QStringLiteral("uploads.prepare"), QStringLiteral("entities"),
                                QStringLiteral("blobs.sync ") + QString::number(concurrency),
                                QStringLiteral("blobs.list"), QStringLiteral("cache.keep 2"),
                                QStringLiteral("uploads.delete ") + BlobService->Uploaded.front().toString(QUuid::WithoutBraces),
                                QStringLiteral("logs.clean")};
        // The whole list is compared, so a missing, additional or swapped call fails the test.
        EXPECT_EQ(Recorded, expected);
        // A clean run: the finaliser stamped the repair and the time of success.
        EXPECT_TRUE(failures.empty());
        // The three passes share one database, and exactly one row is expected after each, so a
        // repeated run may not add a second repair row. The success table is only held to at least
        // one row.
        EXPECT_EQ(WaitFor(Database.Database()->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from \"LastRepairSync\""))), 1);
        EXPECT_GE(WaitFor(Database.Database()->ExecuteScalarAsync<int>(
                      QStringLiteral("select count(*) from \"LastSuccessfulSyncDate\""))),
                  1);
    }
}

TEST_F(OstrelChainBuilderTest, DescribesTheFirstTwoStepsAndEveryOtherNumberAlike)
{
    const auto builder = MakeBuilder();
    // Steps count from zero. Numbers 2 and 3 still belong to the chain of four steps, yet they
    // share the general text with numbers outside it such as -1 and 1000.
    const std::pair<int, QString> cases[] = {
        {0, QStringLiteral("Tabellen werden synchronisiert")},
        {1, QStringLiteral("Blobs werden synchronisiert")},
        {2, QStringLiteral("Syncronisation wird durchgeführt")},
        {3, QStringLiteral("Syncronisation wird durchgeführt")},
        {-1, QStringLiteral("Syncronisation wird durchgeführt")},
        {1000, QStringLiteral("Syncronisation wird durchgeführt")},
    };
    for (const auto& [step, text] : cases)
        EXPECT_EQ(builder.GetDescriptionForStep(step), text) << step;
}

TEST_F(OstrelChainBuilderTest, NamesTheFirstMissingServiceAndBuildsTheEntityStepAlone)
{
    // Constructs the builder with exactly one service null, chosen by its position in the
    // constructor, and returns the parameter name the exception carries. With which = 3 only the
    // blob service is null, so "blobService" must come back.
    const auto missing = [&](int which) {
        try {
            OstrelChainBuilder(which == 0 ? nullptr : Provider, which == 1 ? nullptr : Uploads, which == 2 ? nullptr : Cache,
                               which == 3 ? nullptr : BlobService, which == 4 ? nullptr : Logs);
        } catch (const Lumivast::Common::System::ArgumentNullException& e) {
            return e.ParamName();
        }
        // Reached only if nothing was thrown. The null string equals none of the names, so the
        // comparison for that position then fails.
        return QString();
    };
    // The order must match the constructor's parameters, because the index into this list is also
    // the position that is set to null.
    const QStringList names = {"httpClientProvider", "blobUploadIdentityManager", "cacheCleaner", "blobService",
                               "exceptionLogService"};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(missing(i), names[i]);

    Engine::SynchronizationSettings settings(Engine::SynchronizationDirection::Both);
    // Called on the class itself, without a builder, so the entity step needs none of the five
    // services.
    const auto entities = OstrelChainBuilder::BuildEntitySynchronization(settings, Context());
    ASSERT_TRUE(entities);
    auto parameter = std::make_shared<Engine::SynchronizationParameter>(
        Engine::SynchronizationDirection::Both,
        Engine::SynchronizationParameter::EntityBuilderList{std::make_shared<RecordingEntities>(Recorded)});
    WaitFor(entities->Run(parameter));
    // A single entry means that neither the constructions above nor this run called one of the
    // recording services.
    EXPECT_EQ(Recorded, Calls{QStringLiteral("entities")});
}
