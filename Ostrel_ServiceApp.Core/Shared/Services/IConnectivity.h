#pragma once

#include <QObject>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The device's connectivity: tells when it changes (whatever the new state), so the server's
//! reachability is probed again. Without a backend that reports changes (`HasBackend` false)
//! `changed` never fires. Used on the GUI thread.
class IConnectivity : public QObject
{
    Q_OBJECT

public:
    ~IConnectivity() override = default;

    [[nodiscard]] virtual bool HasBackend() const = 0;

signals:
    void changed(bool online);

protected:
    explicit IConnectivity(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
