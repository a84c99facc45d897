#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/User/UserService.h"

#include "Lumivast.Framework/Events/EventAggregator.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! The registered user service: every change of the authentication is published as
//! AuthenticationChangedEvent on the aggregator, on the thread that made the change.
class HostedUserService : public Services::User::UserService
{
public:
    //! The GUID of the placeholder user that GetDBUser answers.
    static inline const QUuid AppUserId = QUuid(QStringLiteral("915ef9c3-8f0b-45a1-8d30-23deb54b7849"));

    //! Both arguments must be present (the NotNull failure otherwise).
    HostedUserService(std::shared_ptr<Services::Database::IDatabaseService> databaseService,
                      std::shared_ptr<Framework::Events::EventAggregator> ea,
                      std::shared_ptr<const Services::User::ActiveUserTokenProtection> tokenProtection = nullptr);

    //! The placeholder user, from a task, without touching a database: the same object on every
    //! call, with empty name and e-mail address and no roles.
    [[nodiscard]] QCoro::Task<IUserPtr> GetDBUser() override;

protected:
    void PublishAuthenticationChangedEvent(const Models::Login::AuthenticationPtr& authentication) override;

private:
    const std::shared_ptr<Framework::Events::EventAggregator> _eventAggregator;
    const std::shared_ptr<Models::Database::User::User> _appUser;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted
