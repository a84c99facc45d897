/*
 * Exercises the login page with a real view model, a fake sign-in service and an in-memory secret
 * store. Typed text flows from the fields into the view model, whose state drives the button, the
 * busy indicator and the error label; sign-in attempts are read from the fake's recorded calls.
 * Stored login data have to be put into the secret store before Open, which creates the view model
 * and then the page.
 */
#include "Ostrel_ServiceApp.Core/Login/Presentation/LoginViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/SharedPreferencesStore.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/UiDispatcher.h"

#include "Lumivast.Common/Net/Http/ApiException.h"

#include "tests/Ostrel_ServiceApp.Core.Qml/PageFixture.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeSignInServices.h"
#include "tests/Ostrel_ServiceApp.Core/support/MemorySecretStore.h"
#include "tests/support/QtPrinting.h"

using Ostrel_ServiceApp::Core::Login::Presentation::LoginViewModel;
using namespace Ostrel_ServiceApp::Testing;

namespace {

class LoginPageTest : public PageFixture
{
protected:
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> ea =
        std::make_shared<Lumivast::Framework::Events::EventAggregator>();
    std::shared_ptr<FakeNavigator> navigator = std::make_shared<FakeNavigator>();
    std::shared_ptr<FakeAuthService> auth = std::make_shared<FakeAuthService>(ea);
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    // Empty until Open, so that a test can prepare the secret store first.
    std::unique_ptr<LoginViewModel> vm;

    void Open()
    {
        vm = std::make_unique<LoginViewModel>(
            navigator, nullptr, nullptr, ea, auth, std::make_shared<FakeTranslationService>(),
            std::make_shared<Ostrel_ServiceApp::Core::Shared::Services::SharedPreferencesStore>(secrets),
            std::make_shared<Ostrel_ServiceApp::Core::Shared::Services::UiDispatcher>());
        Load(QStringLiteral("Login/Presentation/LoginPage.qml"), vm.get());
        Settle();
    }
    // Sets the focus directly instead of clicking, and leaves it in the field, so a Return key
    // sent afterwards goes there. Text is added to what the field already holds.
    void TypeInto(const char* field, const QString& text)
    {
        auto* item = Find(field);
        item->forceActiveFocus();
        for (const QChar ch : text)
            QTest::keyClick(window.get(), ch.toLatin1());
    }
    // Page before view model, since the page's bindings refer to it.
    void TearDown() override
    {
        PageFixture::TearDown();
        vm.reset();
    }
};

} // namespace

TEST_F(LoginPageTest, TypingEnablesTheButtonAndOnlyThePasswordsReturnKeySignsIn)
{
    Open();
    auto* button = Find("loginButton");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(Find("busyIndicator")->isVisible());
    EXPECT_EQ(Find("titleLabel")->property("text").toString(), QStringLiteral("Herzlich Willkommen!"));
    Shot(QStringLiteral("login-empty"));

    TypeInto("emailField", QStringLiteral("tech@ostrel.de"));
    EXPECT_EQ(vm->Email(), QStringLiteral("tech@ostrel.de"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_FALSE(button->isEnabled());
    TypeInto("passwordField", QStringLiteral("   "));
    EXPECT_FALSE(button->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Return);
    // Covers both Return presses so far: the one in the e-mail field and the one after a password
    // of three blanks.
    EXPECT_TRUE(auth->Calls.empty());

    // Removes the three blanks, which would otherwise become part of the password compared below.
    Find("passwordField")->setProperty("text", QString());
    TypeInto("passwordField", QStringLiteral("geheim"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(Find("passwordField")->property("echoMode").toInt(), 2); // TextInput.Password

    // A sign-in that the server answers with 401: running, then the reason below the box.
    auth->Failure = std::make_exception_ptr(Lumivast::Common::Net::Http::ApiException(
        std::make_shared<Lumivast::Common::Net::Http::HttpResponse>(401)));
    // Keeps the sign-in pending until SetResult, so the running state can be observed. It has to
    // be set before Return starts the call.
    auth->Hold.emplace();
    QTest::keyClick(window.get(), Qt::Key_Return);
    Settle();
    ASSERT_EQ(auth->Calls.size(), 1u);
    EXPECT_EQ(auth->Calls[0], std::pair(QStringLiteral("tech@ostrel.de"), QStringLiteral("geheim")));
    EXPECT_TRUE(Find("busyIndicator")->isVisible());
    // Disabled while the call runs, although both fields are filled, so a second click cannot
    // start another sign-in.
    EXPECT_FALSE(button->isEnabled());
    Shot(QStringLiteral("login-signing-in"));

    // Releases the held call, which now ends with the 401 prepared above; the button comes back
    // for another try.
    auth->Hold->SetResult();
    Settle();
    EXPECT_FALSE(Find("busyIndicator")->isVisible());
    EXPECT_TRUE(button->isEnabled());
    // Compares only the beginning, so the rest of the sentence may change.
    EXPECT_TRUE(Find("errorLabel")->property("text").toString().startsWith(QStringLiteral("Ihr Anmeldeversuch")));
    Shot(QStringLiteral("login-failed"));
}

TEST_F(LoginPageTest, TheRememberedDataFillTheFormAndTheBoxWritesBack)
{
    // The keys under which the preferences store looks up the remembered data; with both present
    // the form opens filled, the box checked and the button enabled.
    secrets->Entries.insert(QStringLiteral("username"), QStringLiteral("tech@ostrel.de"));
    secrets->Entries.insert(QStringLiteral("password"), QStringLiteral("geheim"));
    Open();
    EXPECT_EQ(Find("emailField")->property("text").toString(), QStringLiteral("tech@ostrel.de"));
    EXPECT_EQ(Find("passwordField")->property("text").toString(), QStringLiteral("geheim"));
    auto* box = Find("saveLoginDataBox");
    EXPECT_TRUE(box->property("checked").toBool());
    EXPECT_TRUE(Find("loginButton")->isEnabled());
    Shot(QStringLiteral("login-remembered"));

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(box));
    // The box started checked, so one click turns it off, and the change has to arrive in the view
    // model.
    EXPECT_FALSE(vm->SaveLoginData());

    // The click on the button signs in.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(Find("loginButton")));
    Settle();
    EXPECT_EQ(auth->Calls.size(), 1u);
    // No Failure is set here, so the sign-in succeeds and leads to exactly one navigation.
    EXPECT_EQ(navigator->Navigations.size(), 1u);
}
