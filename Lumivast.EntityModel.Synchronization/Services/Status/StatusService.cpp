/*
 * Turns the platform's reachability reports into a yes-or-no internet status and change
 * notifications. Construction subscribes to the platform's signal, and each signal runs
 * ConnectivityChanged, which calls the subclass's publish hook before raising the event. Both take
 * their value from IsInternetAvailable, so its fallback to online applies to notifications too.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Status/StatusService.h"

#include "Lumivast.Common/Debugging/Logger.h"

#include <QNetworkInformation>

#include <optional>

namespace Lumivast::EntityModel::Synchronization::Services::Status {

StatusService::StatusService()
{
    RegisterForNetworkStatusUpdates();
}

StatusService::~StatusService()
{
    // The connection's context object is the platform's instance, not this service, so Qt would
    // not drop it when the service dies, and a later signal would run the lambda on a destroyed
    // object.
    QObject::disconnect(_connection);
}

void StatusService::RegisterForNetworkStatusUpdates()
{
    // The instance stays null until a backend has been loaded, and it is shared by the process, so
    // an existing one is reused.
    if (!QNetworkInformation::instance())
        (void)QNetworkInformation::loadDefaultBackend();
    if (QNetworkInformation* information = QNetworkInformation::instance()) {
        _connection = QObject::connect(information, &QNetworkInformation::reachabilityChanged, information,
                                       [this](QNetworkInformation::Reachability) { ConnectivityChanged(); });
    }
}

std::optional<bool> StatusService::ReadPlatformAvailability() const
{
    const QNetworkInformation* information = QNetworkInformation::instance();
    if (!information)
        return std::nullopt;
    const QNetworkInformation::Reachability reachability = information->reachability();
    // A backend that cannot tell (no network manager to ask) knows no more than none at all.
    if (reachability == QNetworkInformation::Reachability::Unknown)
        return std::nullopt;
    return reachability == QNetworkInformation::Reachability::Online;
}

bool StatusService::IsInternetAvailable() const
{
    if (const std::optional<bool> available = ReadPlatformAvailability())
        return *available;
    // exchange returns the previous value, so only the first caller logs, even when several
    // threads arrive together.
    if (!_fallbackLogged.exchange(true))
        Common::Debugging::Logger::Warning(QStringLiteral(
            "The platform cannot tell whether the device is online; it is taken to be online."));
    return true;
}

void StatusService::ConnectivityChanged()
{
    PublishNetworkChangedMessage(IsInternetAvailable());
    if (_networkChanged.HasSubscribers())
        _networkChanged.Raise(this, NetworkEventArgs(IsInternetAvailable()));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Status
