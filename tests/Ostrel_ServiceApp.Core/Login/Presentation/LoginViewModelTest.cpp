/*
 * Checks the login screen's view model from the typed data to the page that follows. The login
 * command hands the data to a fake auth service, whose outcome comes back as an event on the
 * shared aggregator and is passed on to the UI thread. A success loads the translations and then
 * navigates, while a failure becomes an error text. Because of that detour, the tests must let the
 * event loop run before they look at the screen. Remembered data live in a secret store in memory
 * that several view models share.
 */
#include "Ostrel_ServiceApp.Core/Login/Presentation/LoginViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/Events/LoginFailedEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/LoginSuccededEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IAuthService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ITranslationService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/SharedPreferencesStore.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/UiDispatcher.h"

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"

#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeSignInServices.h"
#include "tests/Ostrel_ServiceApp.Core/support/MemorySecretStore.h"
#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinting.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using Lumivast::Common::Net::Http::ApiException;
using Lumivast::Common::Net::Http::HttpResponse;
using Lumivast::Common::Threading::TaskCompletionSource;
using Lumivast::Framework::Events::EventAggregator;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Core::Login::Presentation::LoginViewModel;
using Ostrel_ServiceApp::Core::Shared::Events::LoginFailedEvent;
using Ostrel_ServiceApp::Core::Shared::Events::LoginSuccededEvent;
using Ostrel_ServiceApp::Testing::FakeAuthService;
using Ostrel_ServiceApp::Testing::FakeNavigator;
using Ostrel_ServiceApp::Testing::FakeTranslationService;
using Ostrel_ServiceApp::Testing::MemorySecretStore;
using Ostrel_ServiceApp::Testing::SpinUntil;
using namespace Ostrel_ServiceApp::Core::Shared::Services;
using User = Lumivast::EntityModel::Synchronization::Models::Database::User::User;

namespace {

// Builds the exception a real HTTP failure would produce, from a status and a body. The body
// matters just for statuses without a text of their own, such as 500, where it ends up in the
// message.
std::exception_ptr ApiFailure(int status, const QString& body = QStringLiteral("nope"))
{
    auto response = std::make_shared<HttpResponse>(status);
    response->Content = std::make_shared<Lumivast::Common::Net::Http::ByteArrayContent>(body.toUtf8());
    return std::make_exception_ptr(WaitFor(ApiException::Build(response)));
}


// Gives each test its own services but no view model, since several tests must prepare the
// remembered data or a failure before the screen is created.
class LoginViewModelTest : public ::testing::Test
{
protected:
    std::shared_ptr<EventAggregator> ea = std::make_shared<EventAggregator>();
    std::shared_ptr<FakeNavigator> navigator = std::make_shared<FakeNavigator>();
    // Shares the aggregator with the view model, because the outcome of a sign-in travels over it.
    std::shared_ptr<FakeAuthService> auth = std::make_shared<FakeAuthService>(ea);
    std::shared_ptr<FakeTranslationService> translations = std::make_shared<FakeTranslationService>();
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<SharedPreferencesStore> preferences = std::make_shared<SharedPreferencesStore>(secrets);

    // Makes a login screen whose remembered data have already been filled in. Calling it again in
    // one test stands for opening the screen once more with the same stores.
    std::unique_ptr<LoginViewModel> Create()
    {
        auto viewModel = std::make_unique<LoginViewModel>(navigator, nullptr, nullptr, ea, auth, translations,
                                                          preferences, std::make_shared<UiDispatcher>());
        // The remembered data are read in the background.
        QCoreApplication::processEvents();
        return viewModel;
    }
    // Writes straight into the secret store, past the preferences, under the two keys the tests
    // also use for reading.
    void Remember(const QString& email, const QString& password)
    {
        secrets->Entries.insert(QStringLiteral("username"), email);
        secrets->Entries.insert(QStringLiteral("password"), password);
    }
    // Runs the command to its end and then lets the event loop work, since the outcome is posted
    // to the UI thread and is not yet visible when the command returns.
    void SignIn(LoginViewModel& viewModel)
    {
        WaitFor(viewModel.LoginCommand()->ExecuteAsync());
        QCoreApplication::processEvents();
    }
};

} // namespace

// Blank input keeps the button disabled, but the check does not change what was typed: surrounding
// blanks are sent along.
TEST_F(LoginViewModelTest, TheLoginButtonNeedsTextInBothFields)
{
    const struct
    {
        const char* name;
        QString email;
        QString password;
        bool canExecute;
    } cases[] = {
        {"both empty", "", "", false},
        {"no password", "tech@ostrel.de", "", false},
        {"e-mail of spaces", "   ", "geheim", false},
        {"password of white space", "tech@ostrel.de", " \t ", false},
        {"both filled", "tech@ostrel.de", "geheim", true},
        {"padded values count", " tech@ostrel.de ", " g ", true},
    };
    // One view model serves all cases, so the button also has to become enabled when the texts
    // change.
    const auto viewModel = Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel->SetEmail(c.email);
        viewModel->SetPassword(c.password);
        EXPECT_EQ(viewModel->LoginCommand()->CanExecute(), c.canExecute);
        // Executed even when disabled: the command itself must refuse to run, not just the button
        // that shows it.
        WaitFor(viewModel->LoginCommand()->ExecuteAsync());
    }
    // Only the enabled case reached the auth service, with the values as typed.
    ASSERT_EQ(auth->Calls.size(), 2u);
    // Index 1 is the second of the two enabled cases, the padded one, and its blanks have arrived
    // unchanged.
    EXPECT_EQ(auth->Calls[1], std::pair(QStringLiteral(" tech@ostrel.de "), QStringLiteral(" g ")));
}

// Compares an empty store with a filled one. The tick box is not stored as a value the test sets;
// it follows from the presence of remembered data.
TEST_F(LoginViewModelTest, ANewScreenIsFilledFromTheRememberedData)
{
    {
        const auto viewModel = Create();
        EXPECT_EQ(viewModel->Email(), QStringLiteral(""));
        EXPECT_EQ(viewModel->Password(), QStringLiteral(""));
        EXPECT_FALSE(viewModel->SaveLoginData());
    }
    Remember(QStringLiteral("tech@ostrel.de"), QStringLiteral("geheim"));
    const auto viewModel = Create();
    EXPECT_EQ(viewModel->Email(), QStringLiteral("tech@ostrel.de"));
    EXPECT_EQ(viewModel->Password(), QStringLiteral("geheim"));
    EXPECT_TRUE(viewModel->SaveLoginData());
    // The filled-in data count as input, so the user can sign in without typing.
    EXPECT_TRUE(viewModel->LoginCommand()->CanExecute());
}

// Follows three login screens over one store: the first remembers, the second signs in without
// remembering, and the third shows what is left.
TEST_F(LoginViewModelTest, ATickedBoxRemembersAsTypedAndAnUntickedOneLeavesTheRememberedData)
{
    // Each sign-in here is refused, which shows that remembering does not wait for a success.
    auth->Failure = ApiFailure(401);
    const auto viewModel = Create();
    viewModel->SetEmail(QStringLiteral(" tech@ostrel.de"));
    viewModel->SetPassword(QStringLiteral("geheim "));
    viewModel->SetSaveLoginData(true);
    SignIn(*viewModel);
    // Remembered although the sign-in failed.
    EXPECT_EQ(secrets->Entries.value(QStringLiteral("username")), QStringLiteral(" tech@ostrel.de"));
    EXPECT_EQ(secrets->Entries.value(QStringLiteral("password")), QStringLiteral("geheim "));

    // Unticked, with other data typed: the remembered data stay as they were and fill the next
    // login screen again.
    const auto next = Create();
    EXPECT_TRUE(next->SaveLoginData());
    // Taking the tick away only means not to store this sign-in; it does not erase what an earlier
    // one stored.
    next->SetSaveLoginData(false);
    next->SetEmail(QStringLiteral("kollege@ostrel.de"));
    next->SetPassword(QStringLiteral("anders"));
    SignIn(*next);
    EXPECT_EQ(secrets->Entries.value(QStringLiteral("username")), QStringLiteral(" tech@ostrel.de"));
    EXPECT_EQ(secrets->Entries.value(QStringLiteral("password")), QStringLiteral("geheim "));
    const auto third = Create();
    EXPECT_EQ(third->Email(), QStringLiteral(" tech@ostrel.de"));
    EXPECT_EQ(third->Password(), QStringLiteral("geheim "));
    EXPECT_TRUE(third->SaveLoginData());
}

// Maps each kind of failure to its text. Some statuses have a fixed text, and 401 and 404 share
// one, so the user is not told which of the two occurred. Other failures show the exception's own
// message.
TEST_F(LoginViewModelTest, AFailedSignInShowsTheReasonOfItsStatus)
{
    const QString wrongCredentials = QStringLiteral("Ihr Anmeldeversuch war nicht erfolgreich!\r\n\r\nBitte stellen Sie "
                                                    "sicher, dass Ihr Benutzername und Passwort korrekt sind. Groß "
                                                    "-/ Kleinschreibung wird unterschieden.");
    const struct
    {
        const char* name;
        std::exception_ptr failure;
        QString errorMessage;
    } cases[] = {
        {"503", ApiFailure(503),
         QStringLiteral("Der Server ist im Moment nicht erreichbar oder ausgelastet.\r\nProbieren sie es später nochmal!")},
        {"401", ApiFailure(401), wrongCredentials},
        {"404", ApiFailure(404), wrongCredentials},
        {"400", ApiFailure(400),
         QStringLiteral("Ihr Anmeldeversuch war nicht erfolgreich!\r\n\r\nBitte stellen Sie sicher, dass Ihr Benutzername "
                        "die benötigten Rechte aufweist um sich am System einzuloggen. (Rolle)")},
        {"500", ApiFailure(500, QStringLiteral("boom")),
         QStringLiteral("[500] (InternalServerError-Internal Server Error): boom")},
        {"no reply", std::make_exception_ptr(Lumivast::Common::System::TimeoutException(QStringLiteral("No reply"))),
         QStringLiteral("No reply")},
    };
    // Kept across all cases, because a text left over from an earlier failure would show up in the
    // next comparison.
    const auto viewModel = Create();
    viewModel->SetEmail(QStringLiteral("tech@ostrel.de"));
    viewModel->SetPassword(QStringLiteral("geheim"));
    // Each failure replaces the text of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auth->Failure = c.failure;
        SignIn(*viewModel);
        EXPECT_EQ(viewModel->ErrorMessage(), c.errorMessage);
    }
    EXPECT_TRUE(navigator->Navigations.empty());
    // A success leaves the last failure's text until the page is left.
    auth->Failure = nullptr;
    SignIn(*viewModel);
    EXPECT_EQ(viewModel->ErrorMessage(), QStringLiteral("No reply"));
}

// Follows a successful sign-in step by step: busy while the service works, then translations, then
// exactly one navigation.
TEST_F(LoginViewModelTest, ASuccessLoadsGermanTranslationsAndOpensTheSynchronisationPageFromTheUiThread)
{
    const auto viewModel = Create();
    viewModel->SetEmail(QStringLiteral("tech@ostrel.de"));
    viewModel->SetPassword(QStringLiteral("geheim"));
    // Keeps the sign-in open until the test completes it, so that the busy state can be looked at.
    auth->Hold.emplace();
    std::vector<bool> loading;
    QObject::connect(viewModel.get(), &LoginViewModel::isLoadingChanged, [&](bool value) { loading.push_back(value); });
    // Started without waiting; awaiting it here would never end, as the sign-in is completed only
    // further down.
    viewModel->LoginCommand()->execute();
    EXPECT_TRUE(viewModel->IsLoading());
    // While one sign-in is running the command is disabled, which prevents a second one by a
    // double click.
    EXPECT_FALSE(viewModel->LoginCommand()->CanExecute());
    auth->Hold->SetResult();
    ASSERT_TRUE(SpinUntil([&] { return !navigator->Navigations.empty(); }));

    EXPECT_EQ(translations->Language, QStringLiteral("de-DE"));
    EXPECT_EQ(translations->Loads, 1);
    ASSERT_EQ(navigator->Navigations.size(), 1u);
    EXPECT_EQ(navigator->Navigations[0].Name, QStringLiteral("SyncPage"));
    EXPECT_EQ(navigator->Navigations[0].Parameters, (QVariantMap{{QStringLiteral("NavigateFrom"), QStringLiteral("Login")}}));
    // The fake navigator notes the thread of the call, because pages may be opened from the UI
    // thread alone.
    EXPECT_TRUE(navigator->Navigations[0].OnUiThread);
    // The complete sequence is compared, so a busy flag that flickers between the steps would fail
    // as well.
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_FALSE(viewModel->IsLoading());
}

// The sign-in itself succeeds and the step after it fails. The user has to stay on the login page,
// see the reason and be able to try again.
TEST_F(LoginViewModelTest, AFailingTranslationLoadIsLoggedAndShownAndOpensNothing)
{
    const Lumivast::Testing::LogCapture log;
    translations->LoadFailure =
        std::make_exception_ptr(Lumivast::Common::System::InvalidOperationException(QStringLiteral("database is locked")));
    const auto viewModel = Create();
    viewModel->SetEmail(QStringLiteral("tech@ostrel.de"));
    viewModel->SetPassword(QStringLiteral("geheim"));
    SignIn(*viewModel);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewModel->ErrorMessage(), QStringLiteral("database is locked"));
    EXPECT_TRUE(navigator->Navigations.empty());
    EXPECT_TRUE(log.Contains(QStringLiteral("Loading the translations after the sign-in failed")));
    // The log is also searched for the password, which must not turn up in any entry.
    for (const auto& entry : log.Entries())
        EXPECT_FALSE(entry.Message.contains(QStringLiteral("geheim")));
    EXPECT_TRUE(viewModel->LoginCommand()->CanExecute());
}

// The auth service may publish its outcome on any thread, while a view must be changed on the UI
// thread only. The first half checks that hand-over, the second that a deleted view model is not
// called.
TEST_F(LoginViewModelTest, AnOutcomePublishedOnAnotherThreadReachesTheScreenOnTheUiThread)
{
    const auto viewModel = Create();
    QThread* changedOn = nullptr;
    // Without a receiver object the handler runs directly on the thread that emits, so it records
    // where the text really was changed.
    QObject::connect(viewModel.get(), &LoginViewModel::errorMessageChanged, [&] { changedOn = QThread::currentThread(); });
    {
        Lumivast::Testing::EventLoopThread worker;
        bool published = false;
        worker.Post([&] {
            ea->Publish<LoginFailedEvent>(Ostrel_ServiceApp::Core::Shared::Events::LoginError::From(ApiFailure(404)));
            published = true;
        });
        while (!published)
            QThread::msleep(1);
    }
    // The event has been published, but this thread has not processed events since. The text is
    // still empty, which shows the change was posted and not made on the worker.
    EXPECT_EQ(viewModel->ErrorMessage(), QStringLiteral(""));
    ASSERT_TRUE(SpinUntil([&] { return !viewModel->ErrorMessage().isEmpty(); }));
    EXPECT_EQ(changedOn, QCoreApplication::instance()->thread());

    // A view model that is gone before the posted outcome arrives is passed by.
    auto gone = Create();
    {
        Lumivast::Testing::EventLoopThread worker;
        bool published = false;
        worker.Post([&] {
            ea->Publish<LoginSuccededEvent>(std::make_shared<User>());
            published = true;
        });
        while (!published)
            QThread::msleep(1);
    }
    // Deleted after publishing and before the event loop runs, so the posted outcome meets a view
    // model that no longer exists.
    gone.reset();
    // Several rounds, because handling one event can post the next, such as the navigation that
    // follows the translations.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // The first view model still lives and handles the success itself.
    EXPECT_EQ(navigator->Navigations.size(), 1u);
}

// The sign-in and the translations succeed, but the page cannot be opened. Without the text on the
// screen the user would be left on the login page with no explanation.
TEST_F(LoginViewModelTest, AFailingNavigationAfterTheSignInIsShown)
{
    navigator->Failure = QStringLiteral("No page is registered under the name \"SyncPage\".");
    const auto viewModel = Create();
    viewModel->SetEmail(QStringLiteral("tech@ostrel.de"));
    viewModel->SetPassword(QStringLiteral("geheim"));
    SignIn(*viewModel);
    // Navigation happens a few steps after the sign-in returns, so its failure is waited for and
    // not expected at once.
    ASSERT_TRUE(SpinUntil([&] { return !viewModel->ErrorMessage().isEmpty(); }));
    EXPECT_EQ(viewModel->ErrorMessage(), navigator->Failure);
}
