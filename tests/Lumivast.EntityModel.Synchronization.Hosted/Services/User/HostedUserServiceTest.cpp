#include "tests/Lumivast.EntityModel.Synchronization.Hosted/Services/User/SignedInEngine.h"

#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Login/LogoutEvent.h"

#include "Lumivast.EntityModel.Synchronization/Exceptions/NoSignedInUserException.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRole.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserServiceExtension.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <atomic>
#include <deque>
#include <future>
#include <mutex>
#include <optional>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Hosted {

using Lumivast::Testing::WaitFor;
using Models::Database::User::ActiveUser;
using Models::Database::User::UserRole;
using Services::User::IUserServiceExtension;
using UserRow = Models::Database::User::User;

class HostedUserServiceTest : public Synchronization::Testing::SignedInEngine
{
protected:
    [[nodiscard]] std::vector<std::shared_ptr<ActiveUser>> StoredRows()
    {
        const auto main = WaitFor(Databases->MainConnection());
        return WaitFor(main->Connection()->Table<ActiveUser>().ToListAsync());
    }
    [[nodiscard]] std::vector<std::shared_ptr<UserRole>> StoredRoles()
    {
        const auto connection = WaitFor(IUserServiceExtension::GetUserConnection(*UserService));
        return WaitFor(connection->Connection()->Table<UserRole>().ToListAsync());
    }
    //! A sign-in result made here, for a user of the test's choice.
    static Models::Login::AuthenticationPtr SignInResult(const QUuid& id, std::optional<std::vector<UserRole>> roles,
                                                         const QString& token = "access", const QString& refresh = "refresh")
    {
        auto user = std::make_shared<UserRow>();
        user->Id = id;
        user->Version = 1;
        user->Name = "Tess";
        user->Email = "tess@example.com";
        user->Roles = std::move(roles);
        auto auth = std::make_shared<Models::Login::Authentication>();
        auth->SpecificUser = user;
        auth->AccessToken = token;
        auth->RefreshToken = refresh;
        auth->AccessTokenExpiryDate = Common::System::DateTimeOffset::UtcNow() + Common::System::TimeSpan::FromHours(1);
        return auth;
    }
    void SignInLocally(const Models::Login::AuthenticationPtr& auth)
    {
        SignedInUsers.push_back(auth->SpecificUser->Id);
        WaitFor(UserService->SetCurrentUser(auth));
    }
};

// A sign-in keeps the user with protected tokens; a restart restores the user and announces the
// stored tokens without a user.
TEST_F(HostedUserServiceTest, SignInIsStoredProtectedAndRestoredAfterARestart)
{
    const auto auth = SignInThroughServer();
    ASSERT_EQ(Published.size(), 1u);
    EXPECT_EQ(Published[0], auth);

    const auto rows = StoredRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->UserId, auth->SpecificUser->Id);
    EXPECT_FALSE(rows[0]->ProtectedToken.isEmpty());
    EXPECT_NE(rows[0]->ProtectedToken, auth->AccessToken);
    const QByteArray bytes = MainDatabaseBytes();
    EXPECT_FALSE(bytes.contains(auth->AccessToken.toUtf8()));
    EXPECT_FALSE(bytes.contains(auth->RefreshToken.toUtf8()));
    const auto user = WaitFor(UserService->GetCurrentUser());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->GetEmail(), Email);

    Restart();
    EXPECT_FALSE(UserService->TryGetCurrentActiveUser());
    const auto restored = WaitFor(UserService->GetCurrentActiveUser());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->User->UserId, auth->SpecificUser->Id);
    EXPECT_EQ(restored->User->Token, auth->AccessToken);
    ASSERT_EQ(Published.size(), 1u);
    EXPECT_FALSE(Published[0]->SpecificUser);
    EXPECT_EQ(Published[0]->AccessToken, auth->AccessToken);
    EXPECT_EQ(Published[0]->RefreshToken, auth->RefreshToken);
    // The messenger gave the restored tokens to the token handler.
    EXPECT_EQ(WaitFor(Chain->DataProvider->GetAuthentication())->AccessToken, auth->AccessToken);
    EXPECT_EQ(WaitFor(Chain->Provider->HttpClient()->GetAsync(Moulds + "/sync"))->StatusCode, 200);
}

// The restored user stays the current one: concurrent first reads after a restart share one load,
// and neither the waiting reader nor the loader takes the user away from the service.
TEST_F(HostedUserServiceTest, TheRestoredUserStaysCurrentForEveryReader)
{
    SignInLocally(SignInResult(QUuid::createUuid(), std::nullopt));
    Restart();

    auto one = UserService->GetCurrentActiveUser();
    auto two = UserService->GetCurrentActiveUser();
    const auto [first, second] = Lumivast::Testing::WaitForBoth(std::move(one), std::move(two));
    ASSERT_TRUE(first);
    EXPECT_EQ(second, first);
    EXPECT_EQ(UserService->TryGetCurrentActiveUser(), first);
    EXPECT_EQ(WaitFor(UserService->GetCurrentActiveUser()), first);
    ASSERT_TRUE(first->UserConnection);
    EXPECT_EQ(Published.size(), 1u);
}

// Stored rows that cannot sign anybody in give no user.
TEST_F(HostedUserServiceTest, BlankTokensOrAMissingUserRowGiveNoUser)
{
    const QUuid id = QUuid::createUuid();
    SignInLocally(SignInResult(id, std::nullopt, " ", "refresh"));
    Restart();
    EXPECT_FALSE(WaitFor(UserService->GetCurrentActiveUser()));
    EXPECT_TRUE(Published.empty());

    // Tokens, but the user's database lost its user row: no user, and that database is closed.
    SignInLocally(SignInResult(id, std::nullopt));
    const auto connection = WaitFor(IUserServiceExtension::GetUserConnection(*UserService));
    WaitFor(connection->Connection()->ExecuteAsync(QStringLiteral("delete from \"User\"")));
    Restart();
    EXPECT_FALSE(WaitFor(UserService->GetCurrentActiveUser()));
    EXPECT_FALSE(WaitFor(Databases->GetCurrentUserConnection()));
}

// Of two stored users, the one who signed in last is restored.
TEST_F(HostedUserServiceTest, TheLatestSignInIsRestored)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    SignInLocally(SignInResult(first, std::nullopt, "access-a", "refresh-a"));
    SignInLocally(SignInResult(second, std::nullopt, "access-b", "refresh-b"));
    SignInLocally(SignInResult(first, std::nullopt, "access-c", "refresh-c"));
    Restart();
    const auto restored = WaitFor(UserService->GetCurrentActiveUser());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->User->UserId, first);
    EXPECT_EQ(restored->User->Token, "access-c");
}

// A refresh result renews the signed-in user's tokens; nobody signed in means nothing to renew.
TEST_F(HostedUserServiceTest, ARefreshResultRenewsTheStoredTokens)
{
    auto refresh = std::make_shared<Models::Login::Authentication>();
    refresh->AccessToken = "access-2";
    refresh->RefreshToken = "refresh-2";
    refresh->AccessTokenExpiryDate = Common::System::DateTimeOffset::UtcNow() + Common::System::TimeSpan::FromHours(2);
    {
        Lumivast::Testing::LogCapture log;
        WaitFor(UserService->SetCurrentUser(refresh));
        EXPECT_EQ(log.Count("Could not set authentication of non existant user!"), 1);
    }
    EXPECT_TRUE(Published.empty());

    const QUuid id = QUuid::createUuid();
    SignInLocally(SignInResult(id, std::nullopt));
    const auto signedIn = StoredRows().at(0);
    WaitFor(UserService->SetCurrentUser(refresh));
    EXPECT_EQ(Published.back(), refresh);
    Restart();
    const auto restored = WaitFor(UserService->GetCurrentActiveUser());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->User->UserId, id);
    EXPECT_EQ(restored->User->Token, "access-2");
    EXPECT_EQ(restored->User->RefreshToken, "refresh-2");
    EXPECT_EQ(restored->User->ValidUntil, refresh->AccessTokenExpiryDate);
    EXPECT_GE(restored->User->LastLogin, signedIn->LastLogin);
}

// The roles of a sign-in replace all earlier ones; an empty list leaves none.
TEST_F(HostedUserServiceTest, ASignInReplacesTheRoles)
{
    const QUuid id = QUuid::createUuid();
    SignInLocally(SignInResult(id, std::vector<UserRole>{{1, "super_admin", "web"}, {2, "technician", "web"}}));
    EXPECT_EQ(StoredRoles().size(), 2u);
    EXPECT_TRUE(WaitFor(IUserServiceExtension::IsCurrentUserSuperAdmin(*UserService)));
    SignInLocally(SignInResult(id, std::vector<UserRole>{{3, "technician", "web"}}));
    ASSERT_EQ(StoredRoles().size(), 1u);
    EXPECT_EQ(StoredRoles()[0]->Id, 3);
    EXPECT_FALSE(WaitFor(IUserServiceExtension::IsCurrentUserSuperAdmin(*UserService)));
    SignInLocally(SignInResult(id, std::vector<UserRole>{}));
    EXPECT_TRUE(StoredRoles().empty());
}

// Sign-out announces itself, takes the tokens out of the shared client and forgets the user,
// in this process and after a restart.
TEST_F(HostedUserServiceTest, SignOutClearsTokensAndUser)
{
    const auto auth = SignInThroughServer();
    EXPECT_EQ(WaitFor(Chain->DataProvider->GetAuthentication()), auth);
    std::vector<std::string> order;
    auto logout = Aggregator->Subscribe<LogoutEvent>([&](const LogoutEvent::Payload&) { order.push_back("logout"); });
    auto changed = Aggregator->Subscribe<Models::Login::AuthenticationChangedEvent>(
        [&](const Models::Login::AuthenticationPtr& a) { order.push_back(a ? "auth" : "no auth"); });

    WaitFor(LoginService->Logout());
    EXPECT_EQ(order, (std::vector<std::string>{"logout", "no auth"}));
    EXPECT_FALSE(WaitFor(Chain->DataProvider->GetAuthentication()));
    EXPECT_FALSE(WaitFor(UserService->GetCurrentActiveUser()));
    EXPECT_FALSE(WaitFor(IUserServiceExtension::IsUserConnectionAvailable(*UserService)));
    EXPECT_TRUE(StoredRows().at(0)->ProtectedToken.isNull());
    // The next request goes out without a bearer.
    EXPECT_EQ(WaitFor(Chain->Provider->HttpClient()->GetAsync(Moulds + "/sync"))->StatusCode, 401);
    EXPECT_FALSE(RequestsTo(Moulds + "/sync").back().HasHeader("Authorization"));

    Restart();
    EXPECT_FALSE(WaitFor(UserService->GetCurrentActiveUser()));
}

// The whole token cycle: a sign-in, an expired token, one refresh whose rotated tokens the user
// service stores, and a restart that signs in with them.
TEST_F(HostedUserServiceTest, ARefreshAfterA401IsStoredForTheNextStart)
{
    const auto auth = SignInThroughServer();
    Server->ExpireAccessTokens();
    EXPECT_EQ(WaitFor(Chain->Provider->HttpClient()->GetAsync(Moulds + "/sync"))->StatusCode, 200);
    EXPECT_EQ(Server->RefreshCount(), 1);
    const auto renewed = WaitFor(Chain->DataProvider->GetAuthentication());
    ASSERT_TRUE(renewed);
    EXPECT_NE(renewed->AccessToken, auth->AccessToken);
    // The user service stores the refresh without waiting for it: let it finish.
    const QDeadlineTimer deadline(5000);
    while (Published.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(Published.size(), 2u);
    EXPECT_EQ(Published[1], renewed);

    Restart();
    const auto restored = WaitFor(UserService->GetCurrentActiveUser());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->User->Token, renewed->AccessToken);
    EXPECT_EQ(restored->User->RefreshToken, renewed->RefreshToken);
    EXPECT_EQ(WaitFor(Chain->Provider->HttpClient()->GetAsync(Moulds + "/sync"))->StatusCode, 200);
    EXPECT_EQ(Server->RefreshCount(), 1);
}

//! The real database service, except that each armed hold keeps one request for the main
//! database waiting until the test releases it: a save of the active user or a sign-out is held
//! in mid-flight. (Neither the credential store nor the files can be made slow on demand.) The
//! holds take the next requests in the order they were armed.
class HeldMainDatabase final : public Services::Database::IDatabaseService
{
public:
    //! What the test learns of one hold: Reached completes when the held request arrives,
    //! Settled once the held caller's transaction on the main database has ended.
    struct Hold
    {
        Common::Threading::TaskCompletionSource<> Reached;
        Common::Threading::TaskCompletionSource<> Settled;
    };

    explicit HeldMainDatabase(std::shared_ptr<Services::Database::IDatabaseService> inner) : _inner(std::move(inner)) {}

    QCoro::Task<std::shared_ptr<Services::Database::DbConnection>> MainConnection() override
    {
        std::optional<Armed> gate;
        {
            std::lock_guard guard(_mutex);
            if (!_armed.empty()) {
                gate = _armed.front();
                _armed.pop_front();
            }
        }
        if (gate) {
            gate->Observed.Reached.TrySetResult();
            QCoro::Task<> released = gate->Release.Task();
            co_await std::move(released);
        }
        QCoro::Task<std::shared_ptr<Services::Database::DbConnection>> opening = _inner->MainConnection();
        std::shared_ptr<Services::Database::DbConnection> main = co_await std::move(opening);
        if (gate) {
            // The caller begins its transaction as soon as it has the bundle, before the loop
            // turns; a transaction begun on the next turn waits for it to end.
            QTimer::singleShot(0, [main, settled = gate->Observed.Settled]() mutable {
                Common::Extensions::TaskExtensions::FireAndForget([main, settled]() mutable -> QCoro::Task<> {
                    QCoro::Task<> probe = main->RunInTransaction([](auto) -> QCoro::Task<> { co_return; });
                    co_await std::move(probe);
                    settled.TrySetResult();
                });
            });
        }
        co_return main;
    }
    QCoro::Task<std::shared_ptr<Services::Database::DbConnection>> UserConnection(QUuid userId) override
    {
        return _inner->UserConnection(userId);
    }
    QCoro::Task<std::shared_ptr<Services::Database::DbConnection>> GetCurrentUserConnection() override
    {
        return _inner->GetCurrentUserConnection();
    }
    QCoro::Task<> CloseUserConnection(QUuid userId) override { return _inner->CloseUserConnection(userId); }

    //! Holds the next request for the main database that no earlier hold takes, until `release`
    //! completes.
    Hold HoldNext(Common::Threading::TaskCompletionSource<> release)
    {
        std::lock_guard guard(_mutex);
        _armed.push_back(Armed{std::move(release), Hold{}});
        return _armed.back().Observed;
    }

private:
    struct Armed
    {
        Common::Threading::TaskCompletionSource<> Release;
        Hold Observed;
    };

    std::shared_ptr<Services::Database::IDatabaseService> _inner;
    std::mutex _mutex;
    std::deque<Armed> _armed;
};

//! Counts the SetCurrentUser calls begun and ended: the messenger starts the one of a refresh
//! without waiting for it.
class WatchedUserService final : public HostedUserService
{
public:
    using HostedUserService::HostedUserService;

    QCoro::Task<> SetCurrentUser(Models::Login::AuthenticationPtr authentication) override
    {
        ++Begun;
        std::exception_ptr failure;
        try {
            QCoro::Task<> setting = HostedUserService::SetCurrentUser(std::move(authentication));
            co_await std::move(setting);
        } catch (...) {
            failure = std::current_exception();
        }
        ++Ended;
        if (failure)
            std::rethrow_exception(failure);
    }

    std::atomic<int> Begun = 0;
    std::atomic<int> Ended = 0;
};

class HostedUserServiceRefreshTest : public HostedUserServiceTest
{
protected:
    void TearDown() override
    {
        HostedUserServiceTest::TearDown();
        // The server goes before the hook its serving threads call.
        Server.reset();
    }

    ReferenceServer::ServerOptions CreateServerOptions() override
    {
        ReferenceServer::ServerOptions options;
        options.OnRequest = [this](const ReferenceServer::RequestRecord& record) {
            std::function<void(const ReferenceServer::RequestRecord&)> hook;
            {
                std::lock_guard guard(_hookMutex);
                hook = _onReply;
            }
            if (hook)
                hook(record);
        };
        return options;
    }

    std::shared_ptr<HostedUserService> CreateUserService(std::shared_ptr<Services::Database::IDatabaseService> databases) override
    {
        Watched = std::make_shared<WatchedUserService>(std::move(databases), Aggregator, Protection);
        return Watched;
    }

    std::shared_ptr<Services::Database::IDatabaseService> DatabasesOfUserService() override
    {
        Held = std::make_shared<HeldMainDatabase>(Databases);
        return Held;
    }

    //! Processes events until `done` holds or five seconds passed.
    static bool Await(const std::function<bool()>& done)
    {
        const QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    //! Expires the access tokens and sends a request, whose 401 makes the client refresh. The
    //! server holds the refresh's reply (the new tokens already issued) while `act` starts on
    //! the test's thread, until the action has reached `until` (without it: until the action has
    //! ended); then the client takes the reply and resends. Answers the action, which may still
    //! be under way.
    QCoro::Task<> RefreshDuring(std::function<QCoro::Task<>()> act, std::optional<HeldMainDatabase::Hold> until)
    {
        std::optional<QCoro::Task<>> action;
        std::optional<QCoro::Task<>> watch;
        auto reached = std::make_shared<std::promise<void>>();
        std::future<void> reachedFuture = reached->get_future();
        std::atomic<bool> held = false;
        {
            std::lock_guard guard(_hookMutex);
            _onReply = [&](const ReferenceServer::RequestRecord& record) {
                if (record.RelativePath() != u"api/auth/refresh" || held.exchange(true))
                    return;
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [&] {
                        action.emplace(act());
                        if (until)
                            watch.emplace(SetWhenDone(until->Reached.Task(), reached));
                        else
                            watch.emplace(SetWhenDone(std::move(*std::exchange(action, std::nullopt)), reached));
                    },
                    Qt::QueuedConnection);
                if (reachedFuture.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
                    ADD_FAILURE() << "the action on the test's thread never came to its point";
            };
        }
        const int refreshes = Server->RefreshCount();
        Server->ExpireAccessTokens();
        // The resend goes out with whatever the client holds by then; its answer does not matter.
        (void)WaitFor(Chain->Provider->HttpClient()->GetAsync(Moulds + "/sync"));
        {
            std::lock_guard guard(_hookMutex);
            _onReply = nullptr;
        }
        EXPECT_TRUE(held) << "no refresh";
        EXPECT_EQ(Server->RefreshCount(), refreshes + 1);
        return action ? std::move(*action) : std::move(*watch);
    }

    std::shared_ptr<HeldMainDatabase> Held;
    std::shared_ptr<WatchedUserService> Watched;

private:
    static QCoro::Task<> SetWhenDone(QCoro::Task<> task, std::shared_ptr<std::promise<void>> done)
    {
        co_await std::move(task);
        done->set_value();
    }

    std::mutex _hookMutex;
    std::function<void(const ReferenceServer::RequestRecord&)> _onReply;
};

// Two refreshes, the first one's save still under way when the second one's tokens arrive: the
// newer, rotated tokens stay the client's and the stored ones, and the older pair (whose refresh
// token the server has used up) is never announced, so the next expiry refreshes fine.
TEST_F(HostedUserServiceRefreshTest, ASlowSaveOfAnOlderRefreshNeverReplacesTheNewerTokens)
{
    SignInThroughServer();
    Common::Threading::TaskCompletionSource<> release;
    const auto held = Held->HoldNext(release);
    Server->ExpireAccessTokens();
    EXPECT_EQ(WaitFor(Chain->Provider->HttpClient()->GetAsync(Moulds + "/sync"))->StatusCode, 200);
    const auto older = WaitFor(Chain->DataProvider->GetAuthentication());
    WaitFor(held.Reached.Task());

    Server->ExpireAccessTokens();
    EXPECT_EQ(WaitFor(Chain->Provider->HttpClient()->GetAsync(Moulds + "/sync"))->StatusCode, 200);
    const auto newer = WaitFor(Chain->DataProvider->GetAuthentication());
    ASSERT_NE(newer->RefreshToken, older->RefreshToken);
    EXPECT_EQ(Server->RefreshCount(), 2);

    release.SetResult();
    WaitFor(held.Settled.Task());
    ASSERT_TRUE(Await([&] { return Published.back()->RefreshToken != Published.front()->RefreshToken; }));
    for (const auto& announced : Published)
        EXPECT_NE(announced->RefreshToken, older->RefreshToken) << "the used-up tokens were announced";
    EXPECT_EQ(Published.back()->RefreshToken, newer->RefreshToken);
    EXPECT_EQ(WaitFor(Chain->DataProvider->GetAuthentication())->RefreshToken, newer->RefreshToken);

    Server->ExpireAccessTokens();
    EXPECT_EQ(WaitFor(Chain->Provider->HttpClient()->GetAsync(Moulds + "/sync"))->StatusCode, 200);
    EXPECT_EQ(Server->RefreshCount(), 3);

    // The next start signs in with the newer pair (or what its refresh stored meanwhile).
    const auto latest = WaitFor(Chain->DataProvider->GetAuthentication());
    ASSERT_TRUE(Await([&] { return Published.back()->RefreshToken == latest->RefreshToken; }));
    Restart();
    const auto restored = WaitFor(UserService->GetCurrentActiveUser());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->User->RefreshToken, latest->RefreshToken);
}

// A run meets a 401 and refreshes; the sign-out begins while the refresh's reply is on its way,
// and the refresh ends while the sign-out is writing. Whatever the refresh brought is dropped:
// the device is signed out, nothing announces the refreshed tokens after the sign-out, no
// tokens stay stored, and the next start signs nobody in.
TEST_F(HostedUserServiceRefreshTest, ARefreshThatEndsDuringASignOutLeavesTheDeviceSignedOut)
{
    const auto auth = SignInThroughServer();
    Common::Threading::TaskCompletionSource<> releaseSignOut;
    Common::Threading::TaskCompletionSource<> releaseRefreshSave;
    const auto signOut = Held->HoldNext(releaseSignOut);
    // The refresh's own save, should it come to one, waits until the sign-out has ended.
    Held->HoldNext(releaseRefreshSave);

    QCoro::Task<> signingOut = RefreshDuring([this] { return LoginService->Logout(); }, signOut);
    const auto renewed = WaitFor(Chain->DataProvider->GetAuthentication());
    ASSERT_TRUE(renewed);
    EXPECT_NE(renewed->RefreshToken, auth->RefreshToken) << "the client took the refreshed tokens during the sign-out";
    releaseSignOut.SetResult();
    WaitFor(std::move(signingOut));
    releaseRefreshSave.TrySetResult();
    ASSERT_TRUE(Await([&] { return Watched->Ended == Watched->Begun; })) << "the refresh's storing never ended";

    EXPECT_FALSE(UserService->TryGetCurrentActiveUser()) << "still signed in after the sign-out";
    EXPECT_FALSE(WaitFor(UserService->GetCurrentActiveUser()));
    ASSERT_FALSE(Published.empty());
    EXPECT_EQ(Published.back(), nullptr) << "the refreshed tokens were announced after the sign-out";
    EXPECT_FALSE(WaitFor(Chain->DataProvider->GetAuthentication()));
    for (const auto& row : StoredRows()) {
        EXPECT_TRUE(row->ProtectedToken.isNull()) << "a token stayed stored";
        EXPECT_TRUE(row->ProtectedRefreshToken.isNull()) << "a refresh token stayed stored";
    }

    Restart();
    EXPECT_FALSE(WaitFor(UserService->GetCurrentActiveUser())) << "the next start signed in again";
}

struct OtherSignInCase
{
    const char* Name;
    //! The first user signs out before the other signs in.
    bool SignOutFirst;
    //! The refresh ends while the other user's sign-in is storing it (otherwise once it ended).
    bool DuringTheSignIn;
};

void PrintTo(const OtherSignInCase& c, std::ostream* out) { *out << c.Name; }

class RefreshAcrossASignInTest : public HostedUserServiceRefreshTest, public ::testing::WithParamInterface<OtherSignInCase>
{
protected:
    QCoro::Task<> SignOutThenIn(Models::Login::AuthenticationPtr other)
    {
        QCoro::Task<> signingOut = LoginService->Logout();
        co_await std::move(signingOut);
        QCoro::Task<> signingIn = UserService->SetCurrentUser(std::move(other));
        co_await std::move(signingIn);
    }
};

// The first user's refresh began before another user's sign-in and ends during it or after it:
// its tokens are the first user's, so they never become the other user's, neither in this
// process, nor in the client, nor stored for the next start.
TEST_P(RefreshAcrossASignInTest, TheRefreshedTokensNeverReachTheOtherUser)
{
    const OtherSignInCase& c = GetParam();
    SignInThroughServer();
    const auto other = SignInResult(QUuid::createUuid(), std::vector<UserRole>{}, "other-access", "other-refresh");
    SignedInUsers.push_back(other->SpecificUser->Id);
    Common::Threading::TaskCompletionSource<> release;
    std::optional<HeldMainDatabase::Hold> signInSave;
    if (c.DuringTheSignIn)
        signInSave = Held->HoldNext(release);
    else
        release.SetResult();

    QCoro::Task<> signingIn = RefreshDuring(
        [this, other, c]() { return c.SignOutFirst ? SignOutThenIn(other) : UserService->SetCurrentUser(other); },
        signInSave);
    release.TrySetResult();
    WaitFor(std::move(signingIn));
    ASSERT_TRUE(Await([&] { return Watched->Ended == Watched->Begun; })) << "the refresh's storing never ended";

    const auto current = UserService->TryGetCurrentActiveUser();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->User->UserId, other->SpecificUser->Id);
    EXPECT_EQ(current->User->Token, QStringLiteral("other-access")) << "the other user holds the first user's tokens";
    EXPECT_EQ(current->User->RefreshToken, QStringLiteral("other-refresh"));
    EXPECT_EQ(WaitFor(Chain->DataProvider->GetAuthentication()), other) << "the client sends the first user's tokens";
    EXPECT_EQ(Published.back(), other);

    Restart();
    const auto restored = WaitFor(UserService->GetCurrentActiveUser());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->User->UserId, other->SpecificUser->Id);
    EXPECT_EQ(restored->User->Token, QStringLiteral("other-access"));
    EXPECT_EQ(restored->User->RefreshToken, QStringLiteral("other-refresh"));
}

INSTANTIATE_TEST_SUITE_P(SignIns, RefreshAcrossASignInTest,
                         ::testing::Values(OtherSignInCase{"DuringTheSignIn", false, true},
                                           OtherSignInCase{"AfterASignOutAndTheSignIn", true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HostedUserServiceTest, TheUserExtensionsNeedASignedInUser)
{
    EXPECT_THROW((void)WaitFor(IUserServiceExtension::GetUserId(*UserService)), Exceptions::NoSignedInUserException);
    EXPECT_THROW(WaitFor(IUserServiceExtension::RunInUserTransaction(
                     *UserService, [](auto) -> QCoro::Task<> { co_return; })),
                 Exceptions::NoSignedInUserException);
    EXPECT_FALSE(WaitFor(IUserServiceExtension::GetLastSuccessfulSyncDate(*UserService)));
    EXPECT_FALSE(WaitFor(IUserServiceExtension::IsCurrentUserSuperAdmin(*UserService)));
    EXPECT_FALSE(WaitFor(UserService->GetCurrentUser()));

    const QUuid id = QUuid::createUuid();
    SignInLocally(SignInResult(id, std::nullopt));
    EXPECT_EQ(WaitFor(IUserServiceExtension::GetUserId(*UserService)), id);
    EXPECT_FALSE(WaitFor(IUserServiceExtension::GetLastSuccessfulSyncDate(*UserService)));

    // A failing action leaves nothing behind; a successful one is committed.
    using Row = Models::Database::User::LastSuccessfulSyncDate;
    const auto stamp = Common::System::DateTime(2024, 5, 1, 10, 0, 0);
    EXPECT_THROW(WaitFor(IUserServiceExtension::RunInUserTransaction(
                     *UserService,
                     [stamp](IUserServiceExtension::AsyncConnection connection) -> QCoro::Task<> {
                         auto row = std::make_shared<Row>();
                         row->Timestamp = stamp;
                         (void)co_await connection->InsertOrReplaceAsync(row);
                         throw Common::System::InvalidOperationException(QStringLiteral("work failed"));
                     })),
                 Common::System::InvalidOperationException);
    EXPECT_FALSE(WaitFor(IUserServiceExtension::GetLastSuccessfulSyncDate(*UserService)));
    const int written = WaitFor(IUserServiceExtension::RunInUserTransaction<int>(
        *UserService, [stamp](IUserServiceExtension::AsyncConnection connection) -> QCoro::Task<int> {
            auto row = std::make_shared<Row>();
            row->Timestamp = stamp;
            co_return co_await connection->InsertOrReplaceAsync(row);
        }));
    EXPECT_EQ(written, 1);
    EXPECT_EQ(WaitFor(IUserServiceExtension::GetLastSuccessfulSyncDate(*UserService)), stamp);
}

TEST_F(HostedUserServiceTest, GetDBUserIsThePlaceholderUser)
{
    const auto first = WaitFor(UserService->GetDBUser());
    const auto row = std::dynamic_pointer_cast<UserRow>(first);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Id, QUuid("915ef9c3-8f0b-45a1-8d30-23deb54b7849"));
    EXPECT_EQ(first->GetName(), "");
    EXPECT_EQ(first->GetEmail(), "");
    EXPECT_FALSE(first->GetRoles());
    EXPECT_EQ(WaitFor(UserService->GetDBUser()), first);
    EXPECT_FALSE(WaitFor(Databases->GetCurrentUserConnection()));
}

} // namespace Lumivast::EntityModel::Synchronization::Hosted
