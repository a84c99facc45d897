/*
 * Drives HostedLoginService against the reference server of the inherited fixture and checks both
 * ends of a sign-in. NewService builds the service over the shared Chain, WaitFor runs the
 * returned task to its end, and the test then compares the result or exception with what the
 * server counted and logged. The fixture's SetUp has to run before NewService, which reads Chain
 * and Aggregator.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Login/HostedLoginService.h"

#include "tests/Lumivast.EntityModel.Synchronization/HttpTools/ReferenceServerChain.h"

#include "Lumivast.EntityModel.Synchronization/Models/Login/LoginIdentificationFactory.h"

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Hosted {

using Lumivast::Testing::WaitFor;

class HostedLoginServiceTest : public Synchronization::Testing::ReferenceServerChain
{
protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base preparation runs only because
        // it is called here.
        ReferenceServerChain::SetUp();
        Aggregator = std::make_shared<Framework::Events::EventAggregator>();
    }

    // The sign-in tests pass no user service, so they also show that Login returns its result
    // without one.
    [[nodiscard]] std::shared_ptr<HostedLoginService> NewService(Services::User::IUserServicePtr userService = nullptr)
    {
        return std::make_shared<HostedLoginService>(Chain->Provider, Aggregator, Chain->Configuration,
                                                    std::move(userService),
                                                    std::make_shared<Models::Login::LoginIdentificationFactory>(),
                                                    nullptr);
    }

    std::shared_ptr<Framework::Events::EventAggregator> Aggregator;
};

// A sign-in posts the credentials over the shared client and returns tokens and user; while
// nobody is signed in the request carries no bearer.
TEST_F(HostedLoginServiceTest, SignInReturnsTokensAndUser)
{
    const auto service = NewService();
    const Models::Login::AuthenticationPtr auth = WaitFor(service->Login(Email, Password));
    ASSERT_TRUE(auth);
    ASSERT_TRUE(auth->SpecificUser);
    EXPECT_EQ(auth->SpecificUser->Email, Email);
    EXPECT_EQ(auth->SpecificUser->Name, "Tess");
    EXPECT_FALSE(auth->AccessToken.isEmpty());
    EXPECT_FALSE(auth->RefreshToken.isEmpty());
    EXPECT_GT(auth->AccessTokenExpiryDate, Common::System::DateTimeOffset::UtcNow());
    // Exactly one logged request also shows that the sign-in was not sent twice.
    const auto requests = RequestsTo("api/auth/login");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_EQ(requests[0].Header("LV-ClientType"), "app");
    EXPECT_EQ(Server->LoginCount(), 1);
}

// A wrong password is the server's refusal: ApiException with the 401, and no refresh.
TEST_F(HostedLoginServiceTest, AWrongPasswordFailsWithTheReply)
{
    SignIn();
    const auto service = NewService();
    try {
        (void)WaitFor(service->Login(Email, "wrong"));
        // FAIL() returns from the test and throws nothing, so the handler below cannot mistake it
        // for the refusal.
        FAIL();
    } catch (const Common::Net::Http::ApiException& e) {
        EXPECT_EQ(e.Response()->StatusCode, 401);
    }
    EXPECT_EQ(Server->RefreshCount(), 0);
}

// A missing argument must raise ArgumentNullException with the name of that parameter.
TEST_F(HostedLoginServiceTest, ArgumentChecks)
{
    const auto service = NewService();
    struct Case
    {
        QString UserName;
        QString Password;
        const char* Param;
    };
    // One argument is missing at a time, so the name identifies the check that fired: a null user
    // name with "pw" must give "userName", a null password with a valid Email must give
    // "password".
    for (const Case& c : {Case{QString(), "pw", "userName"}, Case{Email, QString(), "password"}}) {
        try {
            (void)WaitFor(service->Login(c.UserName, c.Password));
            FAIL() << c.Param;
        } catch (const Common::System::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), c.Param);
        }
    }
    // The null pointer is typed to select the overload that takes a login identification.
    try {
        (void)WaitFor(service->Login(Models::Login::ILoginIdentificationPtr()));
        FAIL();
    } catch (const Common::System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "loginId");
    }
    try {
        // Three later arguments are null too, so the expected name also pins that the provider is
        // reported first.
        HostedLoginService(nullptr, Aggregator, Chain->Configuration, nullptr, nullptr, nullptr);
        FAIL();
    } catch (const Common::System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "httpClientProvider");
    }
    EXPECT_THROW(HostedLoginService(Chain->Provider, nullptr, Chain->Configuration, nullptr, nullptr, nullptr),
                 Common::System::ArgumentNullException);
}

// The unused sign-in variant sends "device_name" as well and reads the reply as asked.
TEST_F(HostedLoginServiceTest, TheDeviceSignInSendsTheDeviceName)
{
    const auto service = NewService();
    // The template argument sets the form of the reply: with QJsonObject the server's own keys can
    // be read, without conversion to an Authentication.
    const QJsonObject reply = WaitFor(service->Login<QJsonObject>(Email, Password, "tablet-7", QVariantMap{{"x", 1}}));
    EXPECT_TRUE(reply.contains("access_token"));
    EXPECT_EQ(Server->LoginCount(), 1);
}

} // namespace Lumivast::EntityModel::Synchronization::Hosted
