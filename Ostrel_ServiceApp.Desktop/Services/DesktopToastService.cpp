/*
 * Announces each toast twice: first as a signal inside the application, then as a call to the
 * desktop's notification service when the session bus is connected.
 */
#include "Ostrel_ServiceApp.Desktop/Services/DesktopToastService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

namespace Ostrel_ServiceApp::Desktop::Services {

DesktopToastService::DesktopToastService(QString applicationName, QObject* parent)
    : QObject(parent)
    , _applicationName(std::move(applicationName))
{
}

QCoro::Task<> DesktopToastService::ShowSimpleToast(QString header, QString body)
{
    // Emitted before the bus is looked at, so it does not depend on a connection.
    emit toastShown(header, body);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // The C++ types of the arguments decide the D-Bus signature, so 0u must stay unsigned and
        // -1 a signed int.
        QDBusMessage notify = QDBusMessage::createMethodCall(
            QString::fromLatin1(NotificationsService), QString::fromLatin1(NotificationsPath),
            QString::fromLatin1(NotificationsInterface), QStringLiteral("Notify"));
        // app name, replaces id, icon, summary, body, actions, hints, time-out (-1: the server's).
        notify << _applicationName << 0u << QString() << header << body << QStringList() << QVariantMap() << -1;
        (void)bus.asyncCall(notify);
    }
    co_return;
}

} // namespace Ostrel_ServiceApp::Desktop::Services
