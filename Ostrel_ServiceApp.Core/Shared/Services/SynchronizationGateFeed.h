#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationLock.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IApiService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IConnectivity.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! Feeds the synchronisation gate with the server's reachability: the API service's probe runs
//! once at start and again on every connectivity change, and its answer goes to the gate's
//! SetInternetAvailable. Probes may overlap; only the newest answer counts: an answer of a probe
//! started before the last applied one is dropped, so a slow old "unreachable" never overwrites
//! a newer "reachable". Without a connectivity backend no change would ever come, so the server
//! is assumed reachable (logged once) instead of probing. Lives for the whole process; GUI thread.
class SynchronizationGateFeed final : public std::enable_shared_from_this<SynchronizationGateFeed>
{
public:
    SynchronizationGateFeed(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::Synchronization::ISynchronizationLock> gate,
                            std::shared_ptr<IApiService> apiService, std::shared_ptr<IConnectivity> connectivity);

    //! Subscribes to connectivity changes, then probes once (or assumes reachable). Call once.
    [[nodiscard]] QCoro::Task<> StartAsync();
    //! One probe; its answer reaches the gate unless a later probe's answer came first.
    [[nodiscard]] QCoro::Task<> ProbeAsync();

    //! The sequence number of the newest probe whose answer reached the gate (0: none yet).
    [[nodiscard]] std::uint64_t AppliedProbe() const noexcept { return _applied; }

private:
    const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::Synchronization::ISynchronizationLock> _gate;
    const std::shared_ptr<IApiService> _apiService;
    const std::shared_ptr<IConnectivity> _connectivity;
    std::uint64_t _started = 0;
    std::uint64_t _applied = 0;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
