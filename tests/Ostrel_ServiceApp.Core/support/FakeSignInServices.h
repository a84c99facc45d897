/*
 * Signing in here records the credentials, optionally waits, and then reports its outcome as an
 * event on the shared aggregator; the returned authentication is default-constructed for success
 * and failure alike. A subscriber therefore has to be registered before the login gets past its
 * hold. Translation loading works the other way: its failure travels as an exception in the
 * returned task, with no event.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Events/LoginFailedEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/LoginSuccededEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IAuthService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ITranslationService.h"

#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"
#include "Lumivast.Framework/Events/EventAggregator.h"

#include <QString>
#include <QUuid>

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Ostrel_ServiceApp::Testing {

//! Publishes the outcome the test chose before its task completes, as the sign-in service does.
class FakeAuthService : public Core::Shared::Services::IAuthService
{
public:
    explicit FakeAuthService(std::shared_ptr<Lumivast::Framework::Events::EventAggregator> ea)
        : _ea(std::move(ea))
    {
    }
    std::vector<std::pair<QString, QString>> Calls;
    std::exception_ptr Failure;
    //! Completes the task only when released, to look at the running state.
    std::optional<Lumivast::Common::Threading::TaskCompletionSource<>> Hold;

    QCoro::Task<std::pair<ActiveUserPtr, bool>> IsAuthenticated() override { co_return std::pair(nullptr, false); }
    QCoro::Task<> Logout() override { co_return; }
    QCoro::Task<Lumivast::EntityModel::Synchronization::Models::Login::AuthenticationPtr>
    Login(QString email, QString password) override
    {
        Calls.emplace_back(email, password);
        // The call is already in `Calls` at this point, so a test can read the credentials while
        // the login is suspended. No event goes out until the source in `Hold` is completed.
        if (Hold) {
            QCoro::Task<> holding = Hold->Task();
            co_await holding;
        }
        // `Failure` is read after the hold, so a test may still choose the outcome while the login
        // waits. It is turned into an event and not rethrown, so the task completes normally.
        if (Failure)
            _ea->Publish<Core::Shared::Events::LoginFailedEvent>(Core::Shared::Events::LoginError::From(Failure));
        else
            _ea->Publish<Core::Shared::Events::LoginSuccededEvent>(
                std::make_shared<Lumivast::EntityModel::Synchronization::Models::Database::User::User>());
        co_return Lumivast::EntityModel::Synchronization::Models::Login::AuthenticationPtr();
    }

private:
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> _ea;
};

//! Records the language; a load fails with `LoadFailure` when set.
class FakeTranslationService : public Core::Shared::Services::ITranslationService
{
public:
    QString Language;
    int Loads = 0;
    std::exception_ptr LoadFailure;

    QString CurrentLanguage() const override { return Language; }
    QString GetTranslationForFieldId(const QUuid&) const override { return QStringLiteral(""); }
    void SetCurrentLanguage(QString language) override { Language = std::move(language); }
    QCoro::Task<> LoadTranslationsForCurrentLanguage() override
    {
        // Counted before the failure check, so a failed load raises `Loads` as well.
        ++Loads;
        if (LoadFailure)
            std::rethrow_exception(LoadFailure);
        co_return;
    }
};

} // namespace Ostrel_ServiceApp::Testing
