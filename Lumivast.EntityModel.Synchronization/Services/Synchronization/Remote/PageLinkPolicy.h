#pragma once

#include <QString>
#include <QUrl>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

//! Which next-page links a paged download follows. The links are absolute addresses chosen by the
//! server and are requested through the client that carries the bearer token, so only links on
//! the origin (scheme, host, port) of the first request are followed; "http" links are upgraded
//! to "https" only when that origin is https itself (a plain-http server on loopback stays
//! usable in tests).
class PageLinkPolicy
{
public:
    //! `firstRequest` is the absolute address of the first page.
    explicit PageLinkPolicy(const QUrl& firstRequest);

    //! Whether the pages' "http" links are to be rewritten to "https".
    [[nodiscard]] bool UpgradeToHttps() const noexcept { return _https; }
    //! The link as it is to be requested; throws InvalidOperationException for a link that is no
    //! absolute address on the origin.
    [[nodiscard]] QString Checked(const QString& link) const;

private:
    QString _scheme;
    QString _host;
    int _port;
    bool _https;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote
