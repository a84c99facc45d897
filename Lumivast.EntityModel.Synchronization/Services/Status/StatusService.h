#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Status/IStatusService.h"

#include <QMetaObject>

#include <atomic>
#include <optional>

namespace Lumivast::EntityModel::Synchronization::Services::Status {

//! The network status from the platform's network information (QNetworkInformation): internet
//! is available only while the platform reports it online; local-only or site-only access count
//! as none. Where no backend loads or the backend cannot tell (containers, minimal systems), the
//! device counts as online, which is logged once: requests then fail on their own where the
//! network is missing.
//!
//! Listens for changes for its whole life. The platform reports changes on the application's
//! thread; every change is published (PublishNetworkChangedMessage) and then raised.
class StatusService : public IStatusService
{
public:
    ~StatusService() override;

    [[nodiscard]] bool IsInternetAvailable() const override;
    [[nodiscard]] NetworkChangedEvent& NetworkChanged() override { return _networkChanged; }

protected:
    StatusService();

    virtual void PublishNetworkChangedMessage(bool isInternetAvailable) = 0;

    //! Reads the availability afresh, publishes it and raises NetworkChanged with a fresh read.
    void ConnectivityChanged();
    //! The platform's answer; none while no backend is loaded.
    [[nodiscard]] virtual std::optional<bool> ReadPlatformAvailability() const;

private:
    void RegisterForNetworkStatusUpdates();

    NetworkChangedEvent _networkChanged;
    QMetaObject::Connection _connection;
    mutable std::atomic<bool> _fallbackLogged{false};
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Status
