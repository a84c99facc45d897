#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IConnectivity.h"

namespace Ostrel_ServiceApp::Desktop::Services {

//! Tells when the device's network connectivity changes, through QNetworkInformation's
//! reachability. Whether the server answers is the API service's probe; this only says when to
//! probe again. Without a backend (no NetworkManager on the machine) `changed` never fires and
//! `HasBackend` is false, so the gate feed assumes the server reachable. Used on the GUI thread.
class ConnectivityMonitor : public Core::Shared::Services::IConnectivity
{
    Q_OBJECT

public:
    explicit ConnectivityMonitor(QObject* parent = nullptr);

    [[nodiscard]] bool HasBackend() const override { return _hasBackend; }
    //! True while the backend reports a local network or more; also true without a backend, so
    //! the probe decides.
    [[nodiscard]] bool IsOnline() const;

private:
    bool _hasBackend = false;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
