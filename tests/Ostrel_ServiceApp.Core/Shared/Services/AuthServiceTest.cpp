/*
 * Drives the sign-in service through whole logins against a server on loopback, with database
 * files in a temporary folder and tokens in the session's credential store, and checks the result,
 * the stored data, the requests sent and the events published. The fixture builds the chain in
 * order: SetUp starts the server, PointAt builds the configuration and HTTP client parts for one
 * base address, and MakeService builds a service on whatever parts are current, so PointAt has to
 * come before MakeService. Both event kinds end up in one shared record. Tests swap in a user
 * service, an API service or a canned server for cases the default parts don't produce.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/AuthService.h"

#include "Ostrel_ServiceApp.Core/Shared/Configuration/QAConfig.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/ServerUrlOverride.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/LoginFailedEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/LoginSuccededEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ApiService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Auth/OstrelAuthentication.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/AppEntityDefinition.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelAppSchemaManager.h"

#include "Lumivast.Common.Sqlite/Configurations/DatabaseConfiguration.h"
#include "Lumivast.Common/Net/Http/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/User/HostedUserService.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/RefreshTokenRefreshStrategy.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingHandler.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/LoginIdentificationFactory.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DatabaseService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppVersionService.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/ActiveUserTokenProtection.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/DatabaseFileBytes.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tools/ReferenceServer/Server.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace Ostrel_ServiceApp::Core::Shared;
using Lumivast::Testing::WaitFor;

namespace {

namespace Engine = Lumivast::EntityModel::Synchronization;
using Engine::Models::Database::User::User;
using Engine::Models::Login::AuthenticationPtr;

const QString Email = QStringLiteral("erika@ostrel.invalid");
const QString Password = QStringLiteral("Geheim-7f3c9a");

// The database folder of the engine's database service.
class FolderPathService final : public Engine::Services::Database::IDatabasePathService
{
public:
    explicit FolderPathService(QString folder) : _folder(std::move(folder)) {}
    QCoro::Task<std::shared_ptr<Lumivast::Common::Sqlite::Configurations::IDatabaseConfiguration>> SetupDatabaseMainPath() override
    {
        co_return std::make_shared<Lumivast::Common::Sqlite::Configurations::DatabaseConfiguration>(_folder);
    }
    QString GetDatabasePath() const override { return _folder; }

private:
    QString _folder;
};

// A user service whose sign-in stores nothing and which never has a current user.
class ForgetfulUserService final : public Engine::Services::User::IUserService
{
public:
    QCoro::Task<> SetCurrentUser(AuthenticationPtr authentication) override
    {
        Received = std::move(authentication);
        co_return;
    }
    QCoro::Task<ActiveUserDataPtr> GetCurrentActiveUser() override { co_return ActiveUserDataPtr(); }
    ActiveUserDataPtr TryGetCurrentActiveUser() const override { return nullptr; }
    QCoro::Task<IUserPtr> GetCurrentUser() override { co_return IUserPtr(); }
    QCoro::Task<> RemoveCurrentActiveUser() override { co_return; }
    QCoro::Task<IUserPtr> GetDBUser() override { co_return IUserPtr(); }

    // Stays null until SetCurrentUser is called, so it also shows whether the sign-in got as far
    // as the user service.
    AuthenticationPtr Received;
};

// What the event aggregator delivered.
struct Outcomes
{
    std::vector<std::shared_ptr<User>> Successes;
    // Kept as values, so an error can still be read after its event has been handled.
    std::vector<Events::LoginError> Failures;
};

// The sign-in as the application wires it: the API service and the engine's user service,
// database service, token chain and messenger over real database files in a temporary folder,
// the session's Secret Service and the reference server on loopback.
class AuthServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skip leaves SetUp before anything is built, but the test framework still runs
        // TearDown. What TearDown touches must therefore exist without SetUp: Protection comes
        // from its member initializer, and an empty ServerUser gives a null id.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "No session bus: run the tests through scripts/test.sh, which starts the Secret Service";
        ASSERT_TRUE(Folder.isValid());
        // The first test adds the same 3600 seconds to its own clock readings to bound the expiry
        // date, so the two numbers have to change together.
        Server.SetAccessTokenLifetime(std::chrono::seconds(3600));
        // The returned object is kept because it holds the id the server gave the user. Tests
        // compare ids with it and also replay it as the user part of canned replies.
        ServerUser = Server.AddUser({Email, Password, QJsonObject{{QStringLiteral("name"), QStringLiteral("Erika Muster")},
                                                                  {QStringLiteral("customer_no"), QStringLiteral("K-1001")}}});
        Server.Start();
        PointAt(Server.BaseUrl());
        // The definitions are set up before the database service and the schema manager receive
        // them; both share this one object.
        Definitions->SetupEntities();
        Databases = std::make_shared<Engine::Services::Database::DatabaseService>(
            std::make_shared<FolderPathService>(Folder.path()),
            Engine::Implementations::SimpleStatusConstraints::DefaultCollection(), Definitions,
            std::make_shared<Services::Sync::OstrelAppSchemaManager>(Definitions));
        // The aggregator is the same one that MakeService hands to the messenger and the service,
        // so events from any of them reach the two subscriptions below.
        UserService = std::make_shared<Engine::Hosted::HostedUserService>(Databases, Aggregator, Protection);
        // The handlers append and never overwrite, so an event published twice shows up as a
        // second entry.
        OnSuccess = Aggregator->Subscribe<Events::LoginSuccededEvent>(
            [this](const std::shared_ptr<User>& user) { Seen.Successes.push_back(user); });
        OnFailure = Aggregator->Subscribe<Events::LoginFailedEvent>(
            [this](const Events::LoginError& error) { Seen.Failures.push_back(error); });
    }

    void TearDown() override
    {
        // The credential store lies outside the temporary folder and isn't cleared with it, so the
        // user's entry is forgotten here by id.
        Lumivast::Testing::WaitFor(Protection->ForgetAsync(QUuid(ServerUser.value(QStringLiteral("Id")).toString())));
        // The override is set through a static call and belongs to the whole process. Left in
        // place, it would carry this test's address into the next one.
        Configuration::ServerUrlOverride::Set(std::nullopt);
    }

    // Replaces the configuration, the data provider and the client provider together, because each
    // is built from the one before. Services made earlier keep the old objects through their
    // shared pointers, so a changed address needs a new MakeService call afterwards.
    void PointAt(const QString& baseUrl)
    {
        // Set before the configuration is built, so that the new object can't pick up the former
        // address.
        Configuration::ServerUrlOverride::Set(baseUrl);
        Config = std::make_shared<Configuration::QAConfig>();
        // This one data provider goes to the client's refreshing handler here and to the messenger
        // in MakeService. That link is how the tokens of a sign-in reach the later requests of the
        // shared client.
        DataProvider = std::make_shared<Engine::HttpTools::RefreshingDelegatingDataProvider>(
            Config, Engine::HttpTools::RefreshStrategies::RefreshTokenRefreshStrategy::Default());
        Provider = std::make_shared<Engine::Services::ClientProvider::HttpClientProvider>(
            Config, DataProvider, std::make_shared<Engine::HttpTools::RefreshingDelegatingHandler>(DataProvider),
            std::make_shared<Engine::Services::Settings::AppVersionService>());
    }

    //! The sign-in service over the given user service (the engine's by default).
    std::shared_ptr<Services::AuthService> MakeService(Engine::Services::User::IUserServicePtr users = nullptr,
                                                       std::shared_ptr<Services::IApiService> api = nullptr)
    {
        // A null argument selects the fixture's own part, so a test names only the part it
        // replaces. The default API service is built from the current Config and Provider.
        if (!users)
            users = UserService;
        if (!api)
            api = std::make_shared<Services::ApiService>(Config, Provider);
        // Owned by the composition root, which keeps the token chain current through it.
        auto messenger = std::make_shared<Engine::Hosted::HostedAuthenticationMessenger>(DataProvider, users, Aggregator);
        // Stored before the local pointer is moved into the service below, since it is empty after
        // the move. One messenger is added per call, and those of earlier services live on until
        // the fixture goes.
        Messengers.push_back(messenger);
        return std::make_shared<Services::AuthService>(Config, Provider,
                                                       std::make_shared<Engine::Models::Login::LoginIdentificationFactory>(),
                                                       std::move(messenger), std::move(api), std::move(users), Aggregator);
    }

    // A missing or unreadable "Id" gives a null QUuid and no error.
    [[nodiscard]] QUuid ServerUserId() const { return QUuid(ServerUser.value(QStringLiteral("Id")).toString()); }

    ReferenceServer::Server Server;
    QJsonObject ServerUser;
    QTemporaryDir Folder;
    std::shared_ptr<Configuration::QAConfig> Config;
    std::shared_ptr<Engine::HttpTools::RefreshingDelegatingDataProvider> DataProvider;
    Engine::Services::ClientProvider::IHttpClientProviderPtr Provider;
    std::shared_ptr<Services::Sync::AppEntityDefinition> Definitions = std::make_shared<Services::Sync::AppEntityDefinition>(
        std::make_shared<Lumivast::Common::Net::Http::HttpClientProvider>());
    std::shared_ptr<Engine::Services::Database::DatabaseService> Databases;
    // A credential-store service of its own, so no entry of a real installation is touched.
    std::shared_ptr<const Engine::Services::User::ActiveUserTokenProtection> Protection =
        std::make_shared<const Engine::Services::User::ActiveUserTokenProtection>(
            QStringLiteral("Ostrel.Tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::shared_ptr<Engine::Hosted::HostedUserService> UserService;
    std::vector<std::shared_ptr<Engine::Hosted::HostedAuthenticationMessenger>> Messengers;
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> Aggregator =
        std::make_shared<Lumivast::Framework::Events::EventAggregator>();
    Lumivast::Framework::Events::EventSubscription OnSuccess;
    Lumivast::Framework::Events::EventSubscription OnFailure;
    // The tests that loop over cases reset this at the start of each pass, so their counts hold
    // for one case; elsewhere it collects over the whole test.
    Outcomes Seen;
};

} // namespace

// Follows one user through a sign-in, a second sign-in and the sign-out on the same service. The
// steps build on each other: the request log and the event counts run on unless they are cleared
// in between.
TEST_F(AuthServiceTest, SignInStoresTheUserWithProtectedTokensOpensItsDatabaseAndPublishesTheSuccess)
{
    const auto service = MakeService();
    // The two clock readings bracket the moment at which the expiry date is worked out. With
    // 10:00:00 before and 10:00:02 after, the date has to lie between 11:00:00 and 11:00:02.
    const Lumivast::Common::System::DateTimeOffset before = Lumivast::Common::System::DateTimeOffset::Now();
    const AuthenticationPtr authentication = WaitFor(service->Login(Email, Password));
    const Lumivast::Common::System::DateTimeOffset after = Lumivast::Common::System::DateTimeOffset::Now();

    ASSERT_TRUE(authentication);
    // The pointer has the engine's base type, so only the cast shows that the application's own
    // class was created.
    EXPECT_NE(dynamic_cast<const Services::Auth::OstrelAuthentication*>(authentication.get()), nullptr);
    ASSERT_TRUE(authentication->SpecificUser);
    EXPECT_EQ(authentication->SpecificUser->Id, ServerUserId());
    EXPECT_FALSE(authentication->AccessToken.isEmpty());
    EXPECT_FALSE(authentication->RefreshToken.isEmpty());
    // "expires_in" 3600 on the local clock, with the local offset.
    EXPECT_GE(authentication->AccessTokenExpiryDate, before.AddSeconds(3600));
    EXPECT_LE(authentication->AccessTokenExpiryDate, after.AddSeconds(3600));
    EXPECT_EQ(authentication->AccessTokenExpiryDate.Offset(), after.Offset());

    // One post to the sign-in path through the fresh client: no token, no application headers.
    const auto requests = Server.RequestLog();
    // ASSERT ends the test here when the count is wrong, because the lines below index the first
    // entry.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, QStringLiteral("POST"));
    EXPECT_EQ(requests[0].Path, QStringLiteral("/api/auth/login"));
    EXPECT_FALSE(requests[0].HasHeader(QStringLiteral("Authorization")));
    EXPECT_FALSE(requests[0].HasHeader(QStringLiteral("LV-ClientType")));
    EXPECT_FALSE(requests[0].HasHeader(QStringLiteral("LV-Version")));

    // The success event carries the user service's user row, once; no failure.
    ASSERT_EQ(Seen.Successes.size(), 1u);
    EXPECT_TRUE(Seen.Failures.empty());
    EXPECT_EQ(Seen.Successes[0]->Id, ServerUserId());
    EXPECT_EQ(Seen.Successes[0]->Name, QStringLiteral("Erika Muster"));
    EXPECT_EQ(Seen.Successes[0]->Email, Email);

    // The user service keeps the user and its open database; the tokens are not in the main
    // database in the clear.
    const auto active = WaitFor(UserService->GetCurrentActiveUser());
    ASSERT_TRUE(active);
    EXPECT_EQ(active->User->UserId, ServerUserId());
    // The current user carries the token in readable form, while the main database file must not
    // contain it.
    EXPECT_EQ(active->User->Token, authentication->AccessToken);
    ASSERT_TRUE(active->UserConnection);
    // The check that bytes were read at all keeps the three searches below from passing on an
    // empty result.
    const QByteArray stored = Lumivast::Testing::DatabaseFileBytes(Folder.path(), QStringLiteral("main.db"));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(authentication->AccessToken.toUtf8()));
    EXPECT_FALSE(stored.contains(authentication->RefreshToken.toUtf8()));
    EXPECT_FALSE(stored.contains(Password.toUtf8()));

    // Signed in, the shared client signs its requests; a new sign-in still goes without token.
    (void)WaitFor(Provider->HttpClient()->GetAsync(QStringLiteral("")));
    // The last log entry is the GET just sent, which comes after the sign-in. Only its headers
    // matter, so the reply itself is dropped.
    ASSERT_TRUE(Server.RequestLog().back().HasHeader(QStringLiteral("Authorization")));
    // Cleared so that the second sign-in is again the sole entry and can be checked by index.
    Server.ClearRequestLog();
    ASSERT_TRUE(WaitFor(service->Login(Email, Password)));
    const auto again = Server.RequestLog();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FALSE(again[0].HasHeader(QStringLiteral("Authorization")));
    EXPECT_FALSE(again[0].HasHeader(QStringLiteral("LV-ClientType")));
    // The outcomes were not reset after the first sign-in, so one more success takes the count
    // from 1 to 2.
    EXPECT_EQ(Seen.Successes.size(), 2u);

    // Signed in until the sign-out.
    const auto [user, signedIn] = WaitFor(service->IsAuthenticated());
    EXPECT_TRUE(signedIn);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->UserId, ServerUserId());
    WaitFor(service->Logout());
    const auto [nobody, stillSignedIn] = WaitFor(service->IsAuthenticated());
    EXPECT_FALSE(stillSignedIn);
    EXPECT_FALSE(nobody);
}

// Each case sets up one cause, signs in once and expects a null result, one failure event, no
// success event and no active user. The server, its faults and the recorded events are shared by
// the cases, so each pass starts by resetting them.
TEST_F(AuthServiceTest, EveryFailurePublishesItsErrorAsAValueAndSignsNobodyIn)
{
    QString closedBase;
    {
        // The server ends with this block, which leaves a well-formed loopback address on which it
        // no longer listens. The "connection refused" case signs in against it.
        const Lumivast::Testing::LocalHttpServer closed([](Lumivast::Testing::LocalHttpServer&) {});
        closedBase = closed.BaseUrl();
    }
    struct Case
    {
        const char* Name;
        // The status the server is told to answer with; empty leaves the answer to the server
        // itself or to the other kind of fault.
        std::optional<int> FaultStatus;
        std::optional<ReferenceServer::FaultKind> Fault;
        QString TypedPassword;
        // True sends the sign-in to the closed address in place of the running server.
        bool Refused;
        // The code the event must carry. It is empty for the malformed reply and the refused
        // connection, where no HTTP error status describes the failure.
        std::optional<int> Status;
    };
    // This case needs no fault: the server compares the password with the one given to AddUser and
    // answers 401 by itself.
    const QString wrong = QStringLiteral("Falsch-91b2e0");
    const Case cases[] = {
        {"wrong password", std::nullopt, std::nullopt, wrong, false, 401},
        {"unknown path", 404, std::nullopt, Password, false, 404},
        {"no role", 400, std::nullopt, Password, false, 400},
        {"server busy", 503, std::nullopt, Password, false, 503},
        {"server error", 500, std::nullopt, Password, false, 500},
        {"unreadable reply", std::nullopt, ReferenceServer::FaultKind::MalformedJson, Password, false, std::nullopt},
        {"connection refused", std::nullopt, std::nullopt, Password, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Seen = {};
        // The cases share one server, so the faults of the case before are dropped before new ones
        // are added.
        Server.Faults().Clear();
        // The path of a fault is written without a leading slash, although the request log shows
        // the same path with one. It limits the fault to the sign-in.
        if (c.FaultStatus)
            Server.Faults().Add({.Kind = ReferenceServer::FaultKind::Status, .Path = QStringLiteral("api/auth/login"),
                                 .Status = *c.FaultStatus});
        if (c.Fault)
            Server.Faults().Add({.Kind = *c.Fault, .Path = QStringLiteral("api/auth/login")});
        // Has to come before MakeService, which takes the configuration and client provider that
        // are current at that moment.
        if (c.Refused)
            PointAt(closedBase);
        const auto service = MakeService();
        // Created after the set-up and just before the login, so it covers what the sign-in itself
        // writes to the log.
        const Lumivast::Testing::LogCapture log;

        // The caller learns of the failure only through the null result; the details travel in the
        // event.
        EXPECT_FALSE(WaitFor(service->Login(Email, c.TypedPassword)));

        ASSERT_EQ(Seen.Failures.size(), 1u);
        EXPECT_TRUE(Seen.Successes.empty());
        const Events::LoginError& error = Seen.Failures[0];
        // Two optionals are compared, so an empty expectation demands an empty code and is not met
        // by some other number.
        EXPECT_EQ(error.StatusCode, c.Status);
        EXPECT_FALSE(error.Message.isEmpty());
        // For status 404 the message has to begin with "[404] (". Failures without a status only
        // need a message that isn't empty.
        if (c.Status) {
            EXPECT_TRUE(error.Message.startsWith(QStringLiteral("[%1] (").arg(*c.Status))) << error.Message.toStdString();
        }
        // The password reaches neither the event nor the log.
        EXPECT_FALSE(error.Message.contains(c.TypedPassword));
        EXPECT_FALSE(log.Contains(c.TypedPassword));
        // The events alone don't show that nothing was kept, so the user service is asked as well.
        EXPECT_FALSE(WaitFor(UserService->GetCurrentActiveUser()));
        // Back to the running server, so that the refused case could stand anywhere in the table
        // without spoiling the cases after it.
        if (c.Refused)
            PointAt(Server.BaseUrl());
    }
}

TEST_F(AuthServiceTest, WhenTheUserServiceHasNoUserAfterwardsTheAuthenticationIsReturnedWithoutEvent)
{
    // Only the user service is replaced. The request still goes to the running server and is
    // accepted, so the missing user is the one thing out of order.
    auto users = std::make_shared<ForgetfulUserService>();
    const auto service = MakeService(users);
    const AuthenticationPtr authentication = WaitFor(service->Login(Email, Password));
    ASSERT_TRUE(authentication);
    // The pointers are compared, so the user service must have received the very object that Login
    // returned.
    EXPECT_EQ(users->Received, authentication);
    EXPECT_TRUE(Seen.Successes.empty());
    EXPECT_TRUE(Seen.Failures.empty());
}

TEST_F(AuthServiceTest, ThePasswordIsNeverSentInTheClearToAnotherHost)
{
    // A configuration whose server is reached over plain http on the network; the shared client
    // stays the one of the test server.
    class PlainHttpConfig final : public Configuration::QAConfig
    {
    public:
        // The address is from a block reserved for documentation, so no real host would be reached
        // even if a request went out.
        QString BaseUrl() const override { return QStringLiteral("http://192.0.2.10/"); }
    };
    // The API service gets a configuration of its own, and with it another base address, while the
    // client provider still belongs to the loopback server.
    const auto api = std::make_shared<Services::ApiService>(std::make_shared<PlainHttpConfig>(), Provider);
    const auto service = MakeService(nullptr, api);
    // A refusal before sending ends well within five seconds, whereas an attempt to connect to
    // this address could wait longer.
    EXPECT_FALSE(WaitFor(service->Login(Email, Password), std::chrono::seconds(5)));
    ASSERT_EQ(Seen.Failures.size(), 1u);
    // No status, because the failure arises without any HTTP reply.
    EXPECT_FALSE(Seen.Failures[0].StatusCode.has_value());
    EXPECT_TRUE(Seen.Successes.empty());
    // Shows that the sign-in wasn't quietly sent to the loopback server in place of the other
    // host.
    EXPECT_TRUE(Server.RequestLog().empty());
}

namespace {

// A loopback server that answers the sign-in with a given reply and keeps the request bodies.
class CannedSignIn
{
public:
    explicit CannedSignIn(QJsonObject reply)
        : _reply(QJsonDocument(std::move(reply)).toJson(QJsonDocument::Compact).toStdString())
        , _server([this](Lumivast::Testing::LocalHttpServer& server) {
            // The handler captures this, so the object has to stay at the address where it was
            // built for as long as the server runs.
            server.Server().Post("/api/auth/login", [this](const httplib::Request&, httplib::Response& response) {
                // No status is set, so the library answers 200. For HTTP each canned sign-in is a
                // success, and a failure can only come from the content of the reply.
                response.set_content(_reply, "application/json");
            });
        })
    {
    }
    [[nodiscard]] QString BaseUrl() const { return _server.BaseUrl(); }
    [[nodiscard]] std::vector<Lumivast::Testing::LocalHttpServer::RecordedRequest> Requests() const { return _server.Requests(); }

private:
    // Has to be declared before the server, whose handler reads it. Members are built in this
    // order and destroyed in reverse, so the text exists whenever a request can arrive.
    std::string _reply;
    Lumivast::Testing::LocalHttpServer _server;
};

} // namespace

TEST_F(AuthServiceTest, TheRequestHoldsExactlyEmailAndPasswordAndAnUnreadableUserFailsTheSignIn)
{
    // A copy of the server's own user object without this one key, so nothing else can be the
    // reason for the refusal.
    QJsonObject withoutDeletion = ServerUser;
    withoutDeletion.remove(QStringLiteral("deleted_at"));
    // The tokens and the lifetime are the same in each reply; only the user part differs, so the
    // outcome of a case depends on that part alone.
    const auto reply = [](const QJsonValue& user) {
        QJsonObject object{{QStringLiteral("access_token"), QStringLiteral("a1")},
                           {QStringLiteral("refresh_token"), QStringLiteral("r1")},
                           {QStringLiteral("expires_in"), 3600}};
        // Undefined leaves the key out altogether. A JSON null would be inserted and sent, which
        // is a different reply.
        if (!user.isUndefined())
            object.insert(QStringLiteral("user"), user);
        return object;
    };
    struct Case
    {
        const char* Name;
        QJsonObject Reply;
        bool SignsIn;
    };
    const Case cases[] = {
        {"complete reply", reply(ServerUser), true},
        {"user without deleted_at", reply(withoutDeletion), false},
        {"reply without user", reply(QJsonValue::Undefined), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Seen = {};
        // The cases share one user service and the first case signs in. Without this removal its
        // user would still be found by the check in the failing cases.
        WaitFor(UserService->RemoveCurrentActiveUser());
        // A new server for each case starts with an empty request list. Its address is known only
        // now, so PointAt follows, and then MakeService.
        const CannedSignIn server(c.Reply);
        PointAt(server.BaseUrl());
        const auto service = MakeService();

        const AuthenticationPtr authentication = WaitFor(service->Login(Email, Password));

        EXPECT_EQ(authentication != nullptr, c.SignsIn);
        // Exactly one event is due in each case: the counts are 1 and 0 after a sign-in, and 0 and
        // 1 after a failure.
        EXPECT_EQ(Seen.Successes.size(), c.SignsIn ? 1u : 0u);
        EXPECT_EQ(Seen.Failures.size(), c.SignsIn ? 0u : 1u);
        if (!c.SignsIn) {
            EXPECT_FALSE(WaitFor(UserService->GetCurrentActiveUser()));
        }
        // Checked in the failing cases too: the request did go out, so the failure came from the
        // reply.
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_FALSE(requests[0].HasHeader("Authorization"));
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(requests[0].Body)).object();
        // The whole objects are compared, so an extra field fails the test just as a missing one
        // does. The order of the keys plays no part.
        EXPECT_EQ(body, (QJsonObject{{QStringLiteral("email"), Email}, {QStringLiteral("password"), Password}}));
    }
}

// Leaves out one constructor argument at a time and reads the parameter name from the exception.
// The index 3 matches none of the conditions, so that call passes all the arguments and must not
// throw.
TEST_F(AuthServiceTest, NamesTheMissingServiceOfItsOwn)
{
    const auto api = std::make_shared<Services::ApiService>(Config, Provider);
    const auto messenger = std::make_shared<Engine::Hosted::HostedAuthenticationMessenger>(DataProvider, UserService, Aggregator);
    const auto missing = [&](int which) {
        try {
            // The service is a temporary that is destroyed at once; all that counts is whether its
            // constructor throws.
            Services::AuthService(Config, Provider, std::make_shared<Engine::Models::Login::LoginIdentificationFactory>(),
                                  messenger, which == 0 ? nullptr : api, which == 1 ? nullptr : UserService,
                                  which == 2 ? nullptr : Aggregator);
        } catch (const Lumivast::Common::System::ArgumentNullException& e) {
            return e.ParamName();
        }
        // A null string means that nothing was thrown. The last check uses isNull and not isEmpty,
        // because an exception with an empty name would also give an empty string.
        return QString();
    };
    EXPECT_EQ(missing(0), QStringLiteral("apiService"));
    EXPECT_EQ(missing(1), QStringLiteral("userService"));
    EXPECT_EQ(missing(2), QStringLiteral("eventAggregator"));
    EXPECT_TRUE(missing(3).isNull());
}
