/*
 * Turns connectivity changes into reachability answers for the synchronisation gate. StartAsync
 * subscribes before its first probe, so a change during that probe is not missed. Overlapping
 * probes share two counters, one of starts and one of the last applied answer, which decide
 * whether an answer reaches the gate.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/SynchronizationGateFeed.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::Extensions::TaskExtensions;

SynchronizationGateFeed::SynchronizationGateFeed(
    std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::Synchronization::ISynchronizationLock> gate,
    std::shared_ptr<IApiService> apiService, std::shared_ptr<IConnectivity> connectivity)
    : _gate(std::move(gate))
    , _apiService(std::move(apiService))
    , _connectivity(std::move(connectivity))
{
    Lumivast::Common::SimpleContracts::RequiresNotNull(_gate, QStringLiteral("gate"));
    Lumivast::Common::SimpleContracts::RequiresNotNull(_apiService, QStringLiteral("apiService"));
    Lumivast::Common::SimpleContracts::RequiresNotNull(_connectivity, QStringLiteral("connectivity"));
}

QCoro::Task<> SynchronizationGateFeed::StartAsync()
{
    // A strong pointer in the connection would form a cycle, as the feed itself owns the
    // connectivity object.
    const std::weak_ptr<SynchronizationGateFeed> weak = weak_from_this();
    QObject::connect(_connectivity.get(), &IConnectivity::changed, _connectivity.get(), [weak](bool) {
        if (const auto self = weak.lock())
            TaskExtensions::FireAndForget([self] { return self->ProbeAsync(); });
    });
    if (!_connectivity->HasBackend()) {
        Logger::Info(QStringLiteral("No network information backend is available: the server is assumed reachable."));
        _gate->SetInternetAvailable(true);
        co_return;
    }
    auto probe = ProbeAsync();
    co_await probe;
}

QCoro::Task<> SynchronizationGateFeed::ProbeAsync()
{
    // Keeps the feed alive across the co_await; shared_from_this throws unless a shared_ptr owns
    // the feed.
    const auto self = shared_from_this();
    const std::uint64_t sequence = ++_started;
    auto probe = _apiService->IsApiReachable();
    const bool reachable = co_await probe;
    // With probes 1 and 2 open and 2 answering first, _applied is 2 and answer 1 is dropped (1 <
    // 2); in the other order both are applied.
    if (sequence < _applied)
        co_return;
    _applied = sequence;
    _gate->SetInternetAvailable(reachable);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
