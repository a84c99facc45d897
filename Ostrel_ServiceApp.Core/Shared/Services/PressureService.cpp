/*
 * Stores and finds pressure tests through a repository that each call opens anew from the user
 * service. No repository is kept in the object, so a call does not depend on one opened earlier.
 * Saving goes through the shared create-or-update helper, which is handed the list of fields to
 * copy.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/PressureService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Linq::Expressions::Col;
using Lumivast::Common::SimpleContracts;
using namespace Sync::Models;

PressureService::PressureService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService)
    : _userService(SimpleContracts::NotNull(std::move(userService)))
{
}

QCoro::Task<QUuid> PressureService::CreateOrUpdatePressure(std::shared_ptr<Pressure> pressure)
{
    QCoro::Task<UserRepositories::RepositoryPtr<Pressure>> opened = UserRepositories::For<Pressure>(*_userService);
    auto repository = co_await std::move(opened);
    co_return co_await UserRepositories::CreateOrUpdate(std::move(repository), std::move(pressure),
                                                        [](const Pressure& from, Pressure& onto) {
        // Only these fields are carried over. The id and ChecklistResultId are not among them, so
        // this copy does not move a test to another result. A new field of Pressure has to be
        // added here to be carried over too.
        onto.PressureValue = from.PressureValue;
        onto.PressureDrop = from.PressureDrop;
        onto.PressureLeak = from.PressureLeak;
        onto.Type = from.Type;
        onto.Time = from.Time;
        onto.Temperature = from.Temperature;
                                                        });
}

QCoro::Task<std::shared_ptr<Pressure>> PressureService::GetPressureEntryForChecklistResultId(QUuid checklistResultId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<Pressure>> opened = UserRepositories::For<Pressure>(*_userService);
    const auto repository = co_await std::move(opened);
    // The lookup goes by the result the test belongs to, not by the id of the test.
    co_return co_await repository->FetchOne(Col(&Pressure::ChecklistResultId) == checklistResultId);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
