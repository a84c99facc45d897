#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IToastService.h"

#include <QObject>

namespace Ostrel_ServiceApp::Desktop::Services {

//! Toasts as desktop notifications (org.freedesktop.Notifications on the session bus) and as the
//! signal `toastShown`, which the desktop initialiser hands to the window's banner (the page
//! host's ShowToast). Without a session bus or a notification server only the banner shows it.
//! Used on the GUI thread.
class DesktopToastService : public QObject, public Core::Shared::Services::IToastService
{
    Q_OBJECT

public:
    static constexpr const char* NotificationsService = "org.freedesktop.Notifications";
    static constexpr const char* NotificationsPath = "/org/freedesktop/Notifications";
    static constexpr const char* NotificationsInterface = "org.freedesktop.Notifications";

    explicit DesktopToastService(QString applicationName, QObject* parent = nullptr);

    //! Completes at once; the notification is sent without waiting for the server's answer.
    [[nodiscard]] QCoro::Task<> ShowSimpleToast(QString header, QString body) override;

signals:
    void toastShown(const QString& header, const QString& body);

private:
    QString _applicationName;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
