#pragma once

#include <QString>
#include <QUrl>

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

//! The check every server address of the engine passes before credentials travel to it: an
//! absolute https address, or plain http to a loopback host (a test server on the device).
class ServerAddress
{
public:
    ServerAddress() = delete;

    //! Whether the address may carry the password and the bearer token.
    [[nodiscard]] static bool IsAcceptable(const QUrl& address);
    //! The text as an address. Throws ArgumentException naming the parameter for a text that is
    //! no absolute address, or for an address that IsAcceptable refuses.
    [[nodiscard]] static QUrl Require(const QString& address, const QString& paramName);
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration
