/*
 * Builds EngineServices from the test inputs and checks which object stands behind its accessors.
 * Without overrides the concrete types are compared; with overrides the comparison is by identity,
 * because the replacements have the same classes as the defaults. The override factories receive
 * the engine while it is still being constructed, so the tests also pin down what must be
 * available to them by then. The last test spoils one input or factory at a time and expects the
 * constructor to throw with the name of what is missing.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/EngineServices.h"

#include "Lumivast.EntityModel.Synchronization.Hosted/Auth/HostedAuthenticationMessenger.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/ClientProvider/HostedHttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Login/HostedLoginService.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Status/HostedStatusService.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/HostedSynchronizationService.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/User/HostedUserService.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/RefreshTokenRefreshStrategy.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleSynchronizableStatusConstraintsCollection.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/LoginIdentificationFactory.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobUploadIdentityManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/Crc32BlobHashFunction.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/AppSchemaManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DatabaseService.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/ExceptionLogService.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/LogManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingsService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppVersionService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncChainBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationLock.h"
#include "tests/Lumivast.EntityModel.Synchronization.Hosted/EngineTestInputs.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Hosted {
namespace {

using namespace Services;
using Testing::MakeEngineInputs;

// Concrete is given by the caller and Pointer is deduced, so one helper serves the different
// interface pointers. The cast gives null for an empty pointer, so a true answer also proves that
// the service exists. It accepts classes derived from Concrete as well.
template <typename Concrete, typename Pointer>
bool Is(const Pointer& pointer)
{
    return dynamic_cast<const Concrete*>(pointer.get()) != nullptr;
}

class EngineServicesTest : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, and the initialiser of Inputs reads
    // both Root and Aggregator, so Inputs has to stay last. Root is then destroyed last, which
    // keeps the temporary folder in place while the other members are torn down.
    QTemporaryDir Root;
    std::shared_ptr<Framework::Events::EventAggregator> Aggregator = std::make_shared<Framework::Events::EventAggregator>();
    EngineInputs Inputs = MakeEngineInputs(Root, QStringLiteral("https://127.0.0.1:1/"), Aggregator);
};

TEST_F(EngineServicesTest, WithoutOverridesEveryInterfaceIsServedByTheEnginesDefault)
{
    const EngineServices engine(Inputs);

    EXPECT_TRUE(Is<HttpTools::RefreshStrategies::RefreshTokenRefreshStrategy>(engine.RefreshStrategy()));
    EXPECT_TRUE(Is<HttpTools::RefreshingDelegatingDataProvider>(engine.RefreshingDelegatingDataProvider()));
    EXPECT_TRUE(engine.RefreshingDelegatingHandler());
    // The engine's own provider is the one in force, not a variant of it.
    EXPECT_TRUE(Is<ClientProvider::HttpClientProvider>(engine.HttpClientProvider()));
    // Needed beside the check above, which a class derived from HttpClientProvider would also
    // pass.
    EXPECT_FALSE(Is<HostedHttpClientProvider>(engine.HttpClientProvider()));
    // This type comes from the factory in the inputs, not from the engine. Its constructor asks
    // the engine for the HTTP client provider, so the provider has to be ready before the factory
    // is called.
    EXPECT_TRUE(Is<Testing::EngineTestDefinitions>(engine.AppEntityDefinition()));
    EXPECT_TRUE(Is<Database::AppSchemaManager>(engine.AppSchemaManager()));
    EXPECT_TRUE(Is<Database::DatabaseService>(engine.DatabaseService()));
    EXPECT_TRUE(Is<Implementations::SimpleSynchronizableStatusConstraintsCollection>(engine.StatusConstraintsCollection()));
    EXPECT_TRUE(Is<Synchronization::SynchronizationLock>(engine.SynchronizationLock()));
    EXPECT_TRUE(Is<Synchronization::SyncChainBuilder>(engine.SyncChainBuilder()));
    EXPECT_TRUE(Is<HostedSynchronizationService>(engine.SynchronizationService()));
    EXPECT_TRUE(Is<HostedAuthenticationMessenger>(engine.AuthenticationMessenger()));
    EXPECT_TRUE(Is<Models::Login::LoginIdentificationFactory>(engine.LoginIdentificationFactory()));
    EXPECT_TRUE(Is<HostedLoginService>(engine.LoginService()));
    EXPECT_TRUE(Is<HostedUserService>(engine.UserService()));
    EXPECT_TRUE(Is<HostedStatusService>(engine.StatusService()));
    EXPECT_TRUE(Is<Settings::AppSettingsService>(engine.AppSettingsService()));
    EXPECT_TRUE(Is<Settings::AppVersionService>(engine.AppVersionService()));
    EXPECT_TRUE(Is<BlobServices::BlobService>(engine.BlobService()));
    // The two accessors are compared as BlobService pointers to show that one object serves both.
    // Two failed casts would compare equal as null, but the check above rules that out for the
    // second one.
    EXPECT_EQ(dynamic_cast<BlobServices::BlobService*>(engine.BlobLoaderService().get()),
              dynamic_cast<BlobServices::BlobService*>(engine.BlobService().get()));
    EXPECT_TRUE(Is<BlobServices::Crc32BlobHashFunction>(engine.BlobHashFunction()));
    EXPECT_TRUE(Is<BlobServices::BlobUploadIdentityManager>(engine.BlobUploadIdentityManager()));
    EXPECT_TRUE(Is<ExceptionLog::LogManager>(engine.LogManager()));
    EXPECT_TRUE(Is<ExceptionLog::ExceptionLogService>(engine.ExceptionLogService()));

    // The gate is closed until the application reports that synchronising is allowed.
    EXPECT_FALSE(engine.SynchronizationLock()->Enter().first);
    // The registry's adapters send through the engine's one shared client.
    EXPECT_EQ(engine.HttpClientProvider()->HttpClient(), engine.HttpClientProvider()->HttpClient());
}

TEST_F(EngineServicesTest, TheApplicationsBlobServiceAndChainBuilderReplaceTheDefaultsAndSeeTheEngine)
{
    std::shared_ptr<BlobServices::IBlobService> ownBlobs;
    std::shared_ptr<Synchronization::ISyncChainBuilder> ownChain;
    // Starts as false, so the final check fails if the chain builder factory is never called.
    bool chainSawOwnBlobs = false;
    EngineOverrides overrides;
    // The user service, client provider and upload identity manager must be reachable when this
    // factory runs, since the replacement is built from them. EXPECT_TRUE fits here where
    // ASSERT_TRUE would not: the latter returns without a value, which a lambda returning a
    // pointer cannot do.
    overrides.BlobService = [&](const EngineServices& engine) -> BlobServices::IBlobServicePtr {
        EXPECT_TRUE(engine.UserService() && engine.HttpClientProvider() && engine.BlobUploadIdentityManager());
        ownBlobs = std::make_shared<BlobServices::BlobService>(engine.HttpClientProvider(), engine.UserService(),
                                                               engine.Inputs().Configuration, engine.Inputs().BlobPathService,
                                                               engine.BlobUploadIdentityManager());
        return ownBlobs;
    };
    overrides.SyncChainBuilder = [&](const EngineServices& engine) -> Synchronization::ISyncChainBuilderPtr {
        // Evaluated while the engine is being constructed, so it tests the order of construction:
        // the blob service override has to be in force before the chain builder is made. Checking
        // after construction would not show that.
        chainSawOwnBlobs = engine.BlobService() == ownBlobs;
        ownChain = std::make_shared<Synchronization::SyncChainBuilder>(engine.BlobService(), engine.ExceptionLogService(),
                                                                       engine.Inputs().CacheCleaner,
                                                                       engine.HttpClientProvider(),
                                                                       engine.BlobUploadIdentityManager());
        return ownChain;
    };
    const EngineServices engine(Inputs, overrides);

    // Identity is what counts here, because a default blob service would pass a check of the type
    // too.
    EXPECT_EQ(engine.BlobService(), ownBlobs);
    EXPECT_EQ(engine.SyncChainBuilder(), ownChain);
    EXPECT_TRUE(chainSawOwnBlobs);
    // The media viewer's loader stays the engine's own blob service.
    EXPECT_NE(dynamic_cast<BlobServices::BlobService*>(engine.BlobLoaderService().get()), ownBlobs.get());
    // The inequality above would also hold for an empty loader, so this line makes sure that there
    // is one.
    EXPECT_TRUE(Is<BlobServices::BlobService>(engine.BlobLoaderService()));
}

TEST_F(EngineServicesTest, AMissingInputOrAnEmptyOverrideResultIsNamed)
{
    struct Case
    {
        const char* Name;
        // Spoils one thing in the inputs or overrides it is handed; the rest stays valid, so the
        // exception can be traced to that one change.
        std::function<void(EngineInputs&, EngineOverrides&)> Break;
        QString Expected;
    };
    // A missing input is reported under its field name, and so is a definitions factory that
    // returns null. An override that returns null is reported under the interface it should have
    // supplied: the field is SyncChainBuilder, the expected name ISyncChainBuilder.
    const Case cases[] = {
        {"no configuration", [](EngineInputs& i, EngineOverrides&) { i.Configuration.reset(); }, "Configuration"},
        {"no cache hook", [](EngineInputs& i, EngineOverrides&) { i.CacheCleaner.reset(); }, "CacheCleaner"},
        {"no event aggregator", [](EngineInputs& i, EngineOverrides&) { i.EventAggregator.reset(); }, "EventAggregator"},
        {"definitions factory gives none",
         [](EngineInputs& i, EngineOverrides&) { i.AppEntityDefinition = [](const EngineServices&) { return nullptr; }; },
         "AppEntityDefinition"},
        {"chain builder override gives none",
         [](EngineInputs&, EngineOverrides& o) { o.SyncChainBuilder = [](const EngineServices&) { return nullptr; }; },
         "ISyncChainBuilder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case works on a fresh copy. Resetting a pointer in the copy leaves the fixture's
        // own untouched, so after "no configuration" the next case has its configuration again and
        // the error names CacheCleaner.
        EngineInputs inputs = Inputs;
        EngineOverrides overrides;
        c.Break(inputs, overrides);
        try {
            EngineServices engine(inputs, overrides);
            // Records the failure and lets the loop go on to the next case, where FAIL would
            // return from the test.
            ADD_FAILURE() << "built without " << c.Name;
        } catch (const Common::System::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), c.Expected);
        }
    }
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Hosted
