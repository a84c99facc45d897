/*
 * Tests the two ways a toast takes: a signal for the banner in the window, and a call to the
 * desktop's notification server over D-Bus. For the second, the test itself plays the server on
 * the session bus, and it skips when there is no bus or a server is already registered.
 */
#include "Ostrel_ServiceApp.Desktop/Services/DesktopToastService.h"

#include "tests/support/AsyncTest.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QCoreApplication>
#include <QVariantMap>

#include <gtest/gtest.h>

using Ostrel_ServiceApp::Desktop::Services::DesktopToastService;
using Lumivast::Testing::WaitFor;

namespace {

// A notification server on the test's session bus that keeps what it was sent.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList Received;

public slots:
    // The parameter types and their order form the D-Bus signature by which the call finds this
    // slot, so the unused ones must stay, unnamed. The return value is the notification's id.
    uint Notify(const QString& appName, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int)
    {
        Received << appName + u'|' + summary + u'|' + body;
        return 1;
    }
};

} // namespace

TEST(DesktopToastServiceTest, TheBannerGetsEveryToastAtOnce)
{
    DesktopToastService toasts(QStringLiteral("Ostrel Service App"));
    QStringList shown;
    QObject::connect(&toasts, &DesktopToastService::toastShown,
                     [&shown](const QString& header, const QString& body) { shown << header + u'|' + body; });
    WaitFor(toasts.ShowSimpleToast(QStringLiteral("Kokille"), QStringLiteral("Diese Ostrel ID existiert bereits!")));
    // No events are processed between the wait and this check, so the signal must have been
    // emitted by the time the call is finished.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Kokille|Diese Ostrel ID existiert bereits!")});
}

TEST(DesktopToastServiceTest, ToastsReachTheDesktopNotificationServer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus (scripts/test.sh starts one)";
    const QString service = QString::fromLatin1(DesktopToastService::NotificationsService);
    if (bus.interface()->isServiceRegistered(service))
        GTEST_SKIP() << "a notification server runs already; the test would show a real notification";
    NotificationServer server;
    // The object is registered before the name, so whoever sees the service can already call it.
    ASSERT_TRUE(bus.registerObject(QString::fromLatin1(DesktopToastService::NotificationsPath), &server,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(service));

    DesktopToastService toasts(QStringLiteral("Ostrel Service App"));
    WaitFor(toasts.ShowSimpleToast(QStringLiteral("Kokille"), QStringLiteral("Diese Ostrel ID existiert bereits!")));
    const QDeadlineTimer deadline(10000);
    // The server lives in this thread, so its slot runs only while events are processed here. The
    // deadline ends the loop if no call arrives.
    while (server.Received.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(server.Received,
              QStringList{QStringLiteral("Ostrel Service App|Kokille|Diese Ostrel ID existiert bereits!")});

    // The session bus connection is shared by the whole process, while server is a local; the
    // registrations must not outlast it.
    bus.unregisterService(service);
    bus.unregisterObject(QString::fromLatin1(DesktopToastService::NotificationsPath));
}

#include "DesktopToastServiceTest.moc"
