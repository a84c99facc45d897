/*
 * Checks that an application's list of synchronised types yields the right workers, and that a run
 * built from it moves real data. The fixture registers two entity types against a test server, one
 * for both directions and one incoming only. The tests ask a definition for its step builder,
 * build it with a run and a context, and then either read the workers' descriptions or hand the
 * result to the executor. Connection, versions and server come from the engine fixture base, and
 * the definitions must be set up before a type can be looked up.
 */
#include "Lumivast.EntityModel.Synchronization/BaseAppEntityDefinition.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"
#include "tests/Lumivast.EntityModel.Synchronization/support/EngineFixture.h"
#include "tests/support/BearerClientProvider.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization {

namespace {

using Lumivast::EntityModel::Synchronization::Testing::EngineFixture;
using Lumivast::EntityModel::Synchronization::Testing::Mould;
using Lumivast::Testing::WaitFor;

struct Tool : public Models::Database::SyncEntity
{
    QString Label;
};
BOOST_DESCRIBE_STRUCT(Tool, (Models::Database::SyncEntity), (Label))

class Definitions final : public BaseAppEntityDefinition
{
public:
    using BaseAppEntityDefinition::BaseAppEntityDefinition;
    void SetupEntities() override
    {
        Add<Mould>(HttpClient(), EngineFixture::Path, SynchronizationDirection::Both);
        // Incoming leaves the download as the one regular step, so nothing of this type is sent to
        // the server. Mould, registered for both directions, also gets deletion, update and insert
        // steps.
        Add<Tool>(HttpClient(), QStringLiteral("api/tools"), SynchronizationDirection::Incoming);
    }
};

class BaseAppEntityDefinitionTest : public ::testing::Test, public EngineFixture
{
protected:
    BaseAppEntityDefinitionTest()
    {
        // The access token is issued by the same server whose base address the provider gets, so
        // the requests fit that server.
        definitions = std::make_shared<Definitions>(std::make_shared<Lumivast::Testing::BearerClientProvider>(
            server.BaseUrl(), server.IssueTokens(QStringLiteral("tech@example.test")).AccessToken));
        // The override is called on the finished object. Called from the base constructor, a
        // virtual call would not reach it.
        definitions->SetupEntities();
    }

    // Builds the steps of one definition without running them and returns their descriptions in
    // order. repairType asks for the repair of one type, repairAll for a repair whatever the type.
    QStringList Workers(const EntityDefinitionPtr& definition, std::optional<std::type_index> repairType, bool repairAll)
    {
        auto run = std::make_shared<SynchronizationParameter>(SynchronizationDirection::Both,
                                                              SynchronizationParameter::EntityBuilderList());
        auto entityContext = std::make_shared<Services::Synchronization::SynchronizationContext>(
            versions, definitions->CreateEntityManager(connection), definitions->RemoteAdapterRegistry(),
            Implementations::SimpleStatusConstraints::DefaultCollection());
        const auto parameter = definition->GetSyncStepBuilder(connection, repairType, repairAll)->Build(run, entityContext);
        QStringList names;
        for (const auto& worker : parameter->EntityWorkers())
            names << worker->Describe();
        return names;
    }

    std::shared_ptr<Definitions> definitions;
};

} // namespace

TEST_F(BaseAppEntityDefinitionTest, EachTypeGetsItsStepsByDirectionAndTheRepairWhenAsked)
{
    ASSERT_EQ(definitions->Entities().size(), 2u);
    EXPECT_EQ(definitions->Entities()[0]->Endpoint(), Path);
    EXPECT_EQ(definitions->Get<Tool>()->SyncDirection(), SynchronizationDirection::Incoming);
    EXPECT_THROW((void)definitions->Get<int>(), Common::System::KeyNotFoundException);
    EXPECT_NE(definitions->RemoteAdapterRegistry()->RemoteAdapterFor<Tool>(), nullptr);

    const QStringList incremental = {"EntityDeletionWorker<Mould>", "EntityUpdateWorker<Mould>", "EntityInsertWorker<Mould>",
                                     "EntityDownloadWorker<Mould>"};
    // The repair asked for Tool does not match Mould, so no identity step appears.
    EXPECT_EQ(Workers(definitions->Get<Mould>(), typeid(Tool), false), incremental);
    // With the matching type the identity step comes last, after the regular steps.
    EXPECT_EQ(Workers(definitions->Get<Mould>(), typeid(Mould), false), incremental + QStringList{"IdentitySyncWorker<Mould>"});
    EXPECT_EQ(Workers(definitions->Get<Tool>(), std::nullopt, true),
              (QStringList{"EntityDownloadWorker<Tool>", "IdentitySyncWorker<Tool>"}));

    const auto types = definitions->EntityTypes();
    ASSERT_EQ(types.size(), 2u);
    const auto manager = definitions->CreateEntityManager(connection);
    // The entity manager also covers User, which SetupEntities does not add: two registered types
    // give three managed ones.
    EXPECT_EQ(manager->ManagedEntityTypes(),
              (std::vector<std::type_index>{typeid(Mould), typeid(Tool), typeid(Models::Database::User::User)}));

    // Adding a type again appends a definition, so two become three, and the lookup by type now
    // finds the newer one. The last argument leaves it inactive, which outweighs the direction
    // Both.
    definitions->Add<Tool>(client, QStringLiteral("api/tools/v2"), SynchronizationDirection::Both, false);
    EXPECT_EQ(definitions->Entities().size(), 3u);
    EXPECT_EQ(definitions->Get<Tool>()->Endpoint(), QStringLiteral("api/tools/v2"));
    EXPECT_EQ(Workers(definitions->Get<Tool>(), std::nullopt, false), QStringList{}) << "a type not activated has no steps";
}

TEST_F(BaseAppEntityDefinitionTest, ARunThroughTheDefinitionsSynchronisesAndRepairs)
{
    const auto serverRow = PutServerRow(QUuid::createUuid(), QStringLiteral("from the server"));
    // Status "ok" means the row has no local change waiting, so its absence on the server may
    // remove it here.
    auto gone = Tests::MakeMould(QStringLiteral("gone on the server"), QStringLiteral("ok"));
    StoreLocal(gone);
    auto run = std::make_shared<SynchronizationParameter>(SynchronizationDirection::Both,
                                                          SynchronizationParameter::EntityBuilderList());
    auto runContext = std::make_shared<Services::Synchronization::SynchronizationContext>(
        versions, definitions->CreateEntityManager(connection), definitions->RemoteAdapterRegistry(),
        Implementations::SimpleStatusConstraints::DefaultCollection());
    // repairAll adds the identity step to the four regular steps of Mould.
    auto parameter = definitions->Get<Mould>()->GetSyncStepBuilder(connection, std::nullopt, true)->Build(run, runContext);
    Implementations::TaskFunction::EntitySynchronizationExecutor executor;
    WaitFor(executor.Run(parameter));
    // The outcome is read from the run given to Build, not from the parameter that was executed.
    EXPECT_TRUE(run->Success());
    EXPECT_TRUE(Local(QUuid(serverRow["Id"].toString())));
    EXPECT_FALSE(Local(gone->Id));
}

} // namespace Lumivast::EntityModel::Synchronization
