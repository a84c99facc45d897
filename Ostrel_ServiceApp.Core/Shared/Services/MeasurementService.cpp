/*
 * Reads and saves measurements and reads the hardness values offered for a checklist entry. Every
 * query or save first awaits a repository opened through the user service, then runs a filtered
 * fetch or hands over to the shared create-or-update helper. Nothing but the user service is held
 * between calls, so each call works on a newly requested repository.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/MeasurementService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Linq::Expressions::Col;
using Lumivast::Common::SimpleContracts;
using namespace Sync::Models;

MeasurementService::MeasurementService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService)
    : _userService(SimpleContracts::NotNull(std::move(userService)))
{
}

QCoro::Task<std::vector<std::shared_ptr<Measurement>>> MeasurementService::GetMeasurementEntriesForChecklistResultId(QUuid checklistResultId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<Measurement>> opened = UserRepositories::For<Measurement>(*_userService);
    const auto repository = co_await std::move(opened);
    co_return co_await repository->Fetch(Col(&Measurement::ChecklistResultId) == checklistResultId);
}

QCoro::Task<QUuid> MeasurementService::CreateOrUpdateMeasurement(std::shared_ptr<Measurement> measurement)
{
    QCoro::Task<UserRepositories::RepositoryPtr<Measurement>> opened = UserRepositories::For<Measurement>(*_userService);
    auto repository = co_await std::move(opened);
    // The callback decides what is carried from one record to the other: Value alone. A different
    // ChecklistResultId in the given measurement is not copied by it.
    co_return co_await UserRepositories::CreateOrUpdate(std::move(repository), std::move(measurement),
                                                        [](const Measurement& from, Measurement& onto) {
        onto.Value = from.Value;
                                                        });
}

QCoro::Task<std::vector<std::shared_ptr<HardnessDropdownValue>>> MeasurementService::GetHardnessDropdownValuesForChecklistEntryId(QUuid measurementEntryId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<HardnessDropdownValue>> opened = UserRepositories::For<HardnessDropdownValue>(*_userService);
    const auto repository = co_await std::move(opened);
    // The argument is matched against ChecklistEntryId, so callers pass the Id of the checklist
    // entry, not that of a measurement.
    co_return co_await repository->Fetch(Col(&HardnessDropdownValue::ChecklistEntryId) == measurementEntryId);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
