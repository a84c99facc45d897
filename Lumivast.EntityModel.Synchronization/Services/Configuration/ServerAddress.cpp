/*
 * Decides which server addresses may be used and turns accepted text into a QUrl. Require first
 * refuses text that is no absolute address, then applies IsAcceptable, so the two kinds of failure
 * get different messages.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/ServerAddress.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <QHostAddress>

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

namespace {

bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool ServerAddress::IsAcceptable(const QUrl& address)
{
    if (!address.isValid() || address.isRelative() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && IsLoopbackHost(address.host());
}

QUrl ServerAddress::Require(const QString& address, const QString& paramName)
{
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || url.isRelative() || url.host().isEmpty())
        throw Common::System::ArgumentException(
            QStringLiteral("The server address is not an absolute address."), paramName);
    if (!IsAcceptable(url))
        throw Common::System::ArgumentException(
            QStringLiteral("The server address must use https unless it is on this device."),
            paramName);
    return url;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration
