/*
 * Adds two things to the base user service: authentication changes go out through the event
 * aggregator, and the database user is replaced by a fixed placeholder made once in the
 * constructor.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/User/HostedUserService.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationChangedEvent.h"

#include "Lumivast.Common/SimpleContracts.h"

namespace Lumivast::EntityModel::Synchronization::Hosted {

namespace {

// Fills in the fixed id, so the placeholder has the same identity in each service instance and
// each program run.
std::shared_ptr<Models::Database::User::User> CreateAppUser()
{
    auto user = std::make_shared<Models::Database::User::User>();
    user->Id = HostedUserService::AppUserId;
    user->Name = QStringLiteral("");
    user->Email = QStringLiteral("");
    return user;
}

} // namespace

// The aggregator is checked before the placeholder is made, following the order of the members.
HostedUserService::HostedUserService(std::shared_ptr<Services::Database::IDatabaseService> databaseService,
                                     std::shared_ptr<Framework::Events::EventAggregator> ea,
                                     std::shared_ptr<const Services::User::ActiveUserTokenProtection> tokenProtection)
    : UserService(std::move(databaseService), std::move(tokenProtection))
    , _eventAggregator(Common::SimpleContracts::NotNull(std::move(ea)))
    , _appUser(CreateAppUser())
{
}

QCoro::Task<Services::User::IUserService::IUserPtr> HostedUserService::GetDBUser()
{
    // Awaits nothing. All callers share this one object, so a change made through the pointer is
    // seen by the others.
    co_return IUserPtr(_appUser);
}

void HostedUserService::PublishAuthenticationChangedEvent(const Models::Login::AuthenticationPtr& authentication)
{
    _eventAggregator->Publish<Models::Login::AuthenticationChangedEvent>(authentication);
}

} // namespace Lumivast::EntityModel::Synchronization::Hosted
