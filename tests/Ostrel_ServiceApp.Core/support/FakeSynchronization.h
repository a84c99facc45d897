#pragma once

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationLock.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationInfo.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace Ostrel_ServiceApp::Testing {

//! Records the requests and answers the last success date the test set; either can fail.
class FakeSynchronizationService
    : public Lumivast::EntityModel::Synchronization::Services::Synchronization::ISynchronizationService
{
public:
    std::optional<Lumivast::Common::System::DateTime> LastSuccess;
    std::exception_ptr DateFailure;
    // Separate from `DateFailure`, so a test can let the date query succeed while the request
    // fails, or the reverse.
    std::exception_ptr RequestFailure;
    std::vector<std::shared_ptr<const Lumivast::EntityModel::Synchronization::SynchronizationSettings>> Requests;

    QCoro::Task<Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationInfoPtr> RequestSync(std::shared_ptr<const Lumivast::EntityModel::Synchronization::SynchronizationSettings> settings) override
    {
        // Stored before the failure check, so a request that fails is still listed. The shared
        // pointer keeps the settings alive for later assertions.
        Requests.push_back(settings);
        if (RequestFailure)
            std::rethrow_exception(RequestFailure);
        co_return Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationInfoPtr();
    }
    // Leaves no entry in `Requests`; a test that counts requests does not see base syncs.
    QCoro::Task<Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationInfoPtr> RequestBaseSync() override { co_return Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationInfoPtr(); }
    Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationInfoPtr GetActiveSync() const override { return nullptr; }
    QCoro::Task<> EnablePeriodicSynchronisation() override { co_return; }
    void DisablePeriodicSynchronisation() override {}
    QCoro::Task<std::optional<Lumivast::Common::System::DateTime>> GetLastSuccessfulSyncDate() override
    {
        if (DateFailure)
            std::rethrow_exception(DateFailure);
        // An unset `LastSuccess` is returned as an empty optional, which differs from the
        // exception thrown through `DateFailure`.
        co_return LastSuccess;
    }
};

//! Records what the screens allow on the gate; the gate itself stays closed.
class RecordingLock : public Lumivast::EntityModel::Synchronization::Services::Synchronization::ISynchronizationLock
{
public:
    std::vector<bool> ViewAllows;
    // Entry is refused even after `SetViewAllowsSync(true)`. The default-constructed token has no
    // stop state, so a stop can never be requested through it.
    std::pair<bool, std::stop_token> Enter() override { return {false, {}}; }
    void SetViewAllowsSync(bool allowed) override { ViewAllows.push_back(allowed); }
    void SetAppIsInBackground(bool) override {}
    void SetInternetAvailable(bool) override {}
};

//! A run in both directions over no record types whose failure collection holds `failures`.
inline Lumivast::EntityModel::Synchronization::Services::Synchronization::SynchronizationInfoPtr
MakeRun(const std::vector<std::exception_ptr>& failures)
{
    namespace Sync = Lumivast::EntityModel::Synchronization;
    auto parameter = std::make_shared<Sync::SynchronizationParameter>(Sync::SynchronizationDirection::Both,
                                                                      Sync::SynchronizationParameter::EntityBuilderList{});
    // Failures are added in the order of the vector; an empty vector leaves the parameter without
    // any added here.
    for (const auto& failure : failures)
        parameter->AddException(failure);
    // The settings repeat the direction given to the parameter above; change both together so that
    // the run stays consistent.
    return std::make_shared<Sync::Services::Synchronization::SynchronizationInfo>(
        parameter, std::make_shared<const Sync::SynchronizationSettings>(Sync::SynchronizationDirection::Both));
}

} // namespace Ostrel_ServiceApp::Testing
