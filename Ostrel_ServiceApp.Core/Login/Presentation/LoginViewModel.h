#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Events/LoginFailedEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/LoginSuccededEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"

#include "Lumivast.Framework/Events/EventSubscription.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {
class IAuthService;
class ISharedPreferencesStore;
class ITranslationService;
class IUiDispatcher;
} // namespace Ostrel_ServiceApp::Core::Shared::Services

namespace Ostrel_ServiceApp::Core::Login::Presentation {

//! The login screen: e-mail address and password, optionally remembered in the protected
//! credential store, signed in through the auth service, whose outcome arrives as an event. A
//! success sets the language, loads the server-side translations and opens the synchronisation
//! page as coming from the login; a failure shows its reason. A new instance per navigation to
//! the login page, which fills its form from the remembered data. Lives on the UI thread; the
//! outcome events are handed to it there.
class LoginViewModel final : public Shared::ViewModels::ViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(QString email READ Email WRITE SetEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ Password WRITE SetPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString errorMessage READ ErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool saveLoginData READ SaveLoginData WRITE SetSaveLoginData NOTIFY saveLoginDataChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* loginCommand READ LoginCommand CONSTANT)

public:
    using AuthServicePtr = std::shared_ptr<Shared::Services::IAuthService>;
    using TranslationServicePtr = std::shared_ptr<Shared::Services::ITranslationService>;
    using PreferencesStorePtr = std::shared_ptr<Shared::Services::ISharedPreferencesStore>;
    using UiDispatcherPtr = std::shared_ptr<Shared::Services::IUiDispatcher>;

    //! Subscribes to the sign-in events and starts filling the form from the remembered data.
    LoginViewModel(NavigatorPtr navigationService, UserServicePtr userService, MapperServicePtr mapperService,
                   EventAggregatorPtr eventAggregator, AuthServicePtr authService,
                   TranslationServicePtr translationService, PreferencesStorePtr sharedPreferencesStore,
                   UiDispatcherPtr uiDispatcher, QObject* parent = nullptr);
    ~LoginViewModel() override;

    [[nodiscard]] const QString& Email() const noexcept { return _email; }
    void SetEmail(const QString& value);
    [[nodiscard]] const QString& Password() const noexcept { return _password; }
    void SetPassword(const QString& value);
    //! The reason of the last failed sign-in; a new attempt or a success leaves it in place.
    [[nodiscard]] const QString& ErrorMessage() const noexcept { return _errorMessage; }
    [[nodiscard]] bool SaveLoginData() const noexcept { return _saveLoginData; }
    void SetSaveLoginData(bool value);
    //! Can execute while neither e-mail nor password is empty or white space only.
    [[nodiscard]] Shared::ViewModels::AsyncCommand* LoginCommand() const noexcept { return _loginCommand; }

    //! The command's work: remembers the login data when the box is ticked (replacing earlier
    //! ones) and leaves remembered data untouched when it is not, then signs in.
    [[nodiscard]] QCoro::Task<> Login();
    //! Sets "de-DE", loads the translations, then opens the synchronisation page on the UI thread.
    //! A failure is logged and shown as the error text; it never ends the task.
    [[nodiscard]] QCoro::Task<> LoginSucceded(
        Shared::Events::LoginSuccededEvent::Payload user = nullptr);
    //! The error text of the failure that ended the sign-in.
    void LoginFailed(const Shared::Events::LoginFailedEvent::Payload& error);
    //! Fills e-mail and password from the remembered data and ticks the box, when there are any.
    [[nodiscard]] QCoro::Task<> FillFormsWithSavedLoginData();

    //! The text a failed sign-in shows: the string table's text for 503, 401, 404 and 400 replies,
    //! otherwise the failure's own message.
    [[nodiscard]] static QString ErrorMessageFor(const Shared::Events::LoginError& error);

signals:
    void emailChanged();
    void passwordChanged();
    void errorMessageChanged();
    void saveLoginDataChanged();

private:
    void SetErrorMessage(const QString& value);
    [[nodiscard]] static bool HasText(const QString& value);

    AuthServicePtr _authService;
    TranslationServicePtr _translationService;
    PreferencesStorePtr _sharedPreferencesStore;
    UiDispatcherPtr _uiDispatcher;
    QString _email = QStringLiteral("");
    QString _password = QStringLiteral("");
    QString _errorMessage = QStringLiteral("");
    bool _saveLoginData = false;
    Shared::ViewModels::AsyncCommand* _loginCommand;
    Lumivast::Framework::Events::EventSubscription _succeededSubscription;
    Lumivast::Framework::Events::EventSubscription _failedSubscription;
};

} // namespace Ostrel_ServiceApp::Core::Login::Presentation
