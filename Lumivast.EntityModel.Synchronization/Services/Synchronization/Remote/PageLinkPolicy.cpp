/*
 * Remembers the origin of a download's first request and compares every next link with it. Scheme
 * and host are lower-cased and missing ports filled in on both sides, so different spellings of
 * one origin match.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/PageLinkPolicy.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

namespace {

// Other schemes give -1, which QUrl also uses for "no port".
int DefaultPort(const QString& scheme)
{
    return scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
}

} // namespace

// The port and https flag read `_scheme`, so it must stay declared before them.
PageLinkPolicy::PageLinkPolicy(const QUrl& firstRequest)
    : _scheme(firstRequest.scheme().toLower())
    , _host(firstRequest.host().toLower())
    , _port(firstRequest.port(DefaultPort(_scheme)))
    , _https(_scheme == QLatin1String("https"))
{
}

QString PageLinkPolicy::Checked(const QString& link) const
{
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // With an https origin that names no port, a link with port 443 passes and one with 8443
    // throws. An http link fails on the scheme unless it was upgraded beforehand.
    if (!url.isValid() || url.isRelative() || scheme != _scheme || url.host().toLower() != _host
        || url.port(DefaultPort(scheme)) != _port)
        throw Common::System::InvalidOperationException(
            QStringLiteral("The next page link \"%1\" is not on the server of the download (%2://%3:%4); it is "
                           "not requested.")
                .arg(link, _scheme, _host)
                .arg(_port));
    return link;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote
