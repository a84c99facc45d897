#pragma once

#include "Lumivast.EntityModel.Synchronization.Hosted/Auth/HostedAuthenticationMessenger.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Login/HostedLoginService.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/User/HostedUserService.h"

#include "tests/Lumivast.EntityModel.Synchronization/HttpTools/ReferenceServerChain.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/Database/DatabaseTestSupport.h"

#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/AppSettings.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationChangedEvent.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/LoginIdentificationFactory.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DatabaseService.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/ActiveUserTokenProtection.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/DatabaseFileBytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace Lumivast::EntityModel::Synchronization::Testing {

//! The test registry plus the settings rows, so that the user schema has their table.
class EntityDefinitionWithSettings final : public Tests::TestEntityDefinition
{
public:
    [[nodiscard]] std::vector<Common::Sqlite::Database::RecordType> EntityTypes() const override
    {
        auto types = TestEntityDefinition::EntityTypes();
        types.push_back(Common::Sqlite::Database::RecordType::Of<Models::Database::User::AppSettings>());
        return types;
    }
    [[nodiscard]] std::shared_ptr<EntityModel::Implementations::EntityManager>
    CreateEntityManager(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection) const override
    {
        auto manager = TestEntityDefinition::CreateEntityManager(connection);
        manager->AddRepository(
            std::make_shared<EntityModel::SQLite::SqliteEntityRepository<Models::Database::User::AppSettings>>(connection));
        return manager;
    }
};

//! The engine's sign-in side as the composition root wires it, against the reference server,
//! over real database files in a temporary folder and the session's Secret Service: database
//! service, hosted user service, authentication messenger, login service and the token chain.
//! Restart() makes a new process: new services over the same folder and credential store.
class SignedInEngine : public ReferenceServerChain
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "No session bus: run the tests through scripts/test.sh, which starts the Secret Service";
        ASSERT_TRUE(Folder.isValid());
        ReferenceServerChain::SetUp();
        Restart();
    }

    void TearDown() override
    {
        if (!Protection)
            return;
        for (const QUuid& id : SignedInUsers)
            Lumivast::Testing::WaitFor(Protection->ForgetAsync(id));
    }

    void Restart()
    {
        Messenger.reset();
        LoginService.reset();
        UserService.reset();
        Published.clear();
        Chain = std::make_unique<TokenChain>(Server->BaseUrl(), CreateConfiguration());
        Aggregator = std::make_shared<Framework::Events::EventAggregator>();
        Subscription = Aggregator->Subscribe<Models::Login::AuthenticationChangedEvent>(
            [this](const Models::Login::AuthenticationPtr& auth) { Published.push_back(auth); });
        Databases = std::make_shared<Services::Database::DatabaseService>(
            std::make_shared<Tests::FolderPathService>(Folder.path()),
            Implementations::SimpleStatusConstraints::DefaultCollection(), Definitions,
            std::make_shared<Services::Database::AppSchemaManager>(Definitions));
        UserService = CreateUserService(DatabasesOfUserService());
        Messenger = std::make_shared<Hosted::HostedAuthenticationMessenger>(Chain->DataProvider, UserService, Aggregator);
        LoginService = std::make_shared<Hosted::HostedLoginService>(
            Chain->Provider, Aggregator, Chain->Configuration, UserService,
            std::make_shared<Models::Login::LoginIdentificationFactory>(), Messenger);
    }

    //! The user service over the given databases; a test may watch it.
    [[nodiscard]] virtual std::shared_ptr<Hosted::HostedUserService>
    CreateUserService(std::shared_ptr<Services::Database::IDatabaseService> databases)
    {
        return std::make_shared<Hosted::HostedUserService>(std::move(databases), Aggregator, Protection);
    }

    //! The database service as the user service sees it; a test may put something in between.
    [[nodiscard]] virtual std::shared_ptr<Services::Database::IDatabaseService> DatabasesOfUserService()
    {
        return Databases;
    }

    //! Signs in through the login service and hands the result to the user service, as the
    //! application's sign-in does.
    Models::Login::AuthenticationPtr SignInThroughServer()
    {
        const auto auth = Lumivast::Testing::WaitFor(LoginService->Login(Email, Password));
        SignedInUsers.push_back(auth->SpecificUser->Id);
        Lumivast::Testing::WaitFor(UserService->SetCurrentUser(auth));
        return auth;
    }

    //! Everything in the main database's file and its journal.
    [[nodiscard]] QByteArray MainDatabaseBytes() const
    {
        return Lumivast::Testing::DatabaseFileBytes(Folder.path(), QStringLiteral("main.db"));
    }

    QTemporaryDir Folder;
    std::shared_ptr<EntityDefinitionWithSettings> Definitions = std::make_shared<EntityDefinitionWithSettings>();
    // A credential-store service of its own, so no entry of a real installation is touched.
    std::shared_ptr<const Services::User::ActiveUserTokenProtection> Protection =
        std::make_shared<const Services::User::ActiveUserTokenProtection>(
            QStringLiteral("Lumivast.Tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::vector<QUuid> SignedInUsers;
    std::shared_ptr<Framework::Events::EventAggregator> Aggregator;
    Framework::Events::EventSubscription Subscription;
    std::vector<Models::Login::AuthenticationPtr> Published;
    std::shared_ptr<Services::Database::DatabaseService> Databases;
    std::shared_ptr<Hosted::HostedUserService> UserService;
    std::shared_ptr<Hosted::HostedAuthenticationMessenger> Messenger;
    std::shared_ptr<Hosted::HostedLoginService> LoginService;
};

} // namespace Lumivast::EntityModel::Synchronization::Testing
