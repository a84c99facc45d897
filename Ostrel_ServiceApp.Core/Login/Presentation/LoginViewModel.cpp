/*
 * Carries a sign-in from the form to the next page. The command runs Login, but the outcome does
 * not come from that task: it arrives through two event subscriptions, which lead to LoginSucceded
 * or LoginFailed. Problems from the command, the failure event, the translations and the
 * navigation all end in the same error text. The coroutines copy the services they need before
 * their first await and afterwards reach the view model only through a QPointer, because the page
 * may be gone by then.
 */
#include "Ostrel_ServiceApp.Core/Login/Presentation/LoginViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/Constants/LanguageConst.h"
#include "Ostrel_ServiceApp.Core/Shared/Constants/NavigationConst.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextResource.h"
#include "Ostrel_ServiceApp.Core/Shared/Navigation/INavigator.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IAuthService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ISharedPreferencesStore.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ITranslationService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IUiDispatcher.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exception.h"

#include <QPointer>

namespace Ostrel_ServiceApp::Core::Login::Presentation {

using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::Extensions::TaskExtensions;
using Lumivast::Common::System::ExceptionFullText;
using Lumivast::Common::System::ExceptionMessage;
using Shared::Constants::LanguageConst;
using Shared::Constants::NavigationConst;
using Shared::Events::LoginFailedEvent;
using Shared::Events::LoginSuccededEvent;
using Shared::Localization::TextResource;
using Shared::ViewModels::AsyncCommand;
using Shared::ViewModels::SetIfChanged;

LoginViewModel::LoginViewModel(NavigatorPtr navigationService, UserServicePtr userService,
                               MapperServicePtr mapperService, EventAggregatorPtr eventAggregator,
                               AuthServicePtr authService, TranslationServicePtr translationService,
                               PreferencesStorePtr sharedPreferencesStore, UiDispatcherPtr uiDispatcher,
                               QObject* parent)
    : ViewModelBase(std::move(navigationService), std::move(userService), std::move(mapperService),
                    std::move(eventAggregator), parent)
    , _authService(std::move(authService))
    , _translationService(std::move(translationService))
    , _sharedPreferencesStore(std::move(sharedPreferencesStore))
    , _uiDispatcher(std::move(uiDispatcher))
    , _loginCommand(new AsyncCommand([this] { return Login(); },
                                     [this] { return HasText(_email) && HasText(_password); }, this))
{
    using Lumivast::Common::System::ArgumentNullException;
    if (!_authService)
        throw ArgumentNullException(QStringLiteral("authService"));
    if (!_translationService)
        throw ArgumentNullException(QStringLiteral("translationService"));
    if (!_sharedPreferencesStore)
        throw ArgumentNullException(QStringLiteral("sharedPreferencesStore"));
    if (!_uiDispatcher)
        throw ArgumentNullException(QStringLiteral("uiDispatcher"));
    // Read back from the base, because the parameter has been moved into it. The subscriptions
    // below dereference it, so it must be checked first.
    if (!EventAggregator())
        throw ArgumentNullException(QStringLiteral("eventAggregator"));

    // The command's condition reads both texts, so a change of either has to trigger a new
    // evaluation; otherwise the command would keep its old state while the user types.
    _loginCommand->ReevaluateOn(this, &LoginViewModel::emailChanged);
    _loginCommand->ReevaluateOn(this, &LoginViewModel::passwordChanged);
    ConnectIsLoading(_loginCommand, &AsyncCommand::isExecutingChanged, _loginCommand->IsExecuting());
    // Whatever fails inside the sign-in is shown, never lost.
    connect(_loginCommand, &AsyncCommand::failed, this, &LoginViewModel::SetErrorMessage);

    // The auth service publishes after awaiting the server, possibly on another thread: the
    // outcome is handled on the UI thread, at once when it arrives there.
    const QPointer<LoginViewModel> self(this);
    // Captured by value so that a handler running on the publisher's thread need not touch the
    // view model to find the dispatcher.
    const UiDispatcherPtr dispatcher = _uiDispatcher;
    _succeededSubscription = EventAggregator()->Subscribe<LoginSuccededEvent>(
        [self, dispatcher](const LoginSuccededEvent::Payload& user) {
            // The QPointer is tested inside the dispatched call, on the thread where the view
            // model lives. Testing it before dispatching would leave time for the page to go away
            // before the call runs.
            dispatcher->Invoke([self, user] {
                if (self)
                    TaskExtensions::FireAndForget(self->LoginSucceded(user));
            });
        });
    _failedSubscription = EventAggregator()->Subscribe<LoginFailedEvent>(
        [self, dispatcher](const LoginFailedEvent::Payload& error) {
            dispatcher->Invoke([self, error] {
                if (self)
                    self->LoginFailed(error);
            });
        });

    // Comes last because a QCoro task starts running at once: the form may be filled before the
    // constructor returns, and the change signals must already be connected to the command by
    // then.
    TaskExtensions::FireAndForget(FillFormsWithSavedLoginData());
}

LoginViewModel::~LoginViewModel() = default;

bool LoginViewModel::HasText(const QString& value)
{
    // Trimming serves the test only: "  " counts as no text, while " a " counts as text and keeps
    // its spaces.
    return !value.trimmed().isEmpty();
}

void LoginViewModel::SetEmail(const QString& value)
{
    SetIfChanged(this, _email, value, &LoginViewModel::emailChanged);
}

void LoginViewModel::SetPassword(const QString& value)
{
    SetIfChanged(this, _password, value, &LoginViewModel::passwordChanged);
}

void LoginViewModel::SetSaveLoginData(bool value)
{
    SetIfChanged(this, _saveLoginData, value, &LoginViewModel::saveLoginDataChanged);
}

void LoginViewModel::SetErrorMessage(const QString& value)
{
    SetIfChanged(this, _errorMessage, value, &LoginViewModel::errorMessageChanged);
}

QCoro::Task<> LoginViewModel::FillFormsWithSavedLoginData()
{
    const QPointer<LoginViewModel> self(this);
    const PreferencesStorePtr store = _sharedPreferencesStore;
    QCoro::Task<bool> checking = store->LoginDataExistsInPreferences();
    if (!co_await checking)
        co_return;
    QCoro::Task<std::pair<QString, QString>> reading = store->GetLoginData();
    const std::pair<QString, QString> data = co_await reading;
    // The page may have been left during either await; the store's copy let the reading finish
    // without the view model.
    if (!self)
        co_return;
    // The setters are used rather than the fields, so that the bound form and the command's
    // condition follow.
    self->SetEmail(data.first);
    self->SetPassword(data.second);
    self->SetSaveLoginData(true);
}

QCoro::Task<> LoginViewModel::Login()
{
    // Sent and remembered exactly as typed.
    const QString email = _email;
    // Both texts are copied before the first await, so typing while the data are being saved does
    // not change what is sent.
    const QString password = _password;
    const PreferencesStorePtr store = _sharedPreferencesStore;
    const AuthServicePtr auth = _authService;
    // An unticked box leaves remembered data as they are: the next login screen offers them again.
    if (_saveLoginData) {
        // Awaited before the sign-in starts: if saving throws, the auth service is not called and
        // the command reports the failure.
        QCoro::Task<> saving = store->SaveLoginData(email, password);
        co_await saving;
    }
    // Whatever the awaited call returns is dropped, since the events carry the outcome.
    auto signingIn = auth->Login(email, password);
    co_await signingIn;
}

QString LoginViewModel::ErrorMessageFor(const Shared::Events::LoginError& error)
{
    // A failure without a status code counts as 0, which matches no case and so shows its own
    // message, as a 500 does. 401 and 404 share one text.
    switch (error.StatusCode.value_or(0)) {
    case 503:
        return TextResource::LoginServiceNotAvailableError();
    case 401:
    case 404:
        return TextResource::LoginWrongCredentialsError();
    case 400:
        return TextResource::LoginWrongRole();
    default:
        return error.Message;
    }
}

void LoginViewModel::LoginFailed(const Shared::Events::LoginFailedEvent::Payload& error)
{
    SetErrorMessage(ErrorMessageFor(error));
}

QCoro::Task<> LoginViewModel::LoginSucceded(Shared::Events::LoginSuccededEvent::Payload)
{
    const QPointer<LoginViewModel> self(this);
    const TranslationServicePtr translations = _translationService;
    const UiDispatcherPtr dispatcher = _uiDispatcher;
    const NavigatorPtr navigator = NavigationService();
    // The exception is carried out of the handler, so that logging, showing it and leaving happen
    // in ordinary code below.
    std::exception_ptr failure;
    try {
        // The language has to be set before loading, which fetches the translations for whichever
        // language is current.
        translations->SetCurrentLanguage(QString::fromLatin1(LanguageConst::DE));
        QCoro::Task<> loading = translations->LoadTranslationsForCurrentLanguage();
        co_await loading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Logger::Error(QStringLiteral("Loading the translations after the sign-in failed: %1")
                          .arg(ExceptionFullText(failure)));
        // The failure is logged even when the page is gone; only showing it needs the view model.
        // Leaving here means no navigation, so the user stays on the login page.
        if (self)
            self->SetErrorMessage(ExceptionMessage(failure));
        co_return;
    }

    const QVariantMap parameters{
        {QString::fromLatin1(NavigationConst::NavigateFrom), QString::fromLatin1(NavigationConst::Login)}};
    // The task ends once this is posted and does not wait for the navigation. The navigator is
    // captured itself, so the page still opens if the view model is gone; self is needed only to
    // show an error.
    dispatcher->Post([self, navigator, parameters] {
        TaskExtensions::FireAndForget([self, navigator, parameters]() -> QCoro::Task<> {
            auto navigating = navigator->NavigateAsync(QStringLiteral("SyncPage"), parameters);
            const Shared::Navigation::NavigationResult result = co_await navigating;
            // The navigator has logged a failure; the user sees it here.
            if (!result.Success && self)
                self->SetErrorMessage(result.Error);
        });
    });
}

} // namespace Ostrel_ServiceApp::Core::Login::Presentation
