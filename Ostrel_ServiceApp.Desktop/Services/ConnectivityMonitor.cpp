/*
 * Reduces Qt's reachability levels to a yes or no, through one helper that serves both the change
 * signal and direct queries.
 */
#include "Ostrel_ServiceApp.Desktop/Services/ConnectivityMonitor.h"

#include <QNetworkInformation>

namespace Ostrel_ServiceApp::Desktop::Services {

namespace {

// Disconnected is the one level that counts as offline; Unknown passes as online.
bool IsOnline(QNetworkInformation::Reachability reachability)
{
    return reachability == QNetworkInformation::Reachability::Online
        || reachability == QNetworkInformation::Reachability::Site
        || reachability == QNetworkInformation::Reachability::Local
        || reachability == QNetworkInformation::Reachability::Unknown;
}

} // namespace

ConnectivityMonitor::ConnectivityMonitor(QObject* parent)
    : IConnectivity(parent)
{
    _hasBackend = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (!_hasBackend)
        return;
    // Each change of level is forwarded, so `changed` can repeat a value: going from Site to
    // Online emits true again.
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) { emit changed(Services::IsOnline(reachability)); });
}

bool ConnectivityMonitor::IsOnline() const
{
    // Qt's instance can be null even after a backend was loaded, so it is tested before use.
    if (!_hasBackend || !QNetworkInformation::instance())
        return true;
    return Services::IsOnline(QNetworkInformation::instance()->reachability());
}

} // namespace Ostrel_ServiceApp::Desktop::Services
