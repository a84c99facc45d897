#pragma once

#include "tools/ReferenceServer/TlsIdentity.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace ReferenceServer {

struct RequestRecord;

//! How a Server is set up. Every member has a value that suits the tests.
struct ServerOptions
{
    //! The address to bind to. Only loopback addresses are accepted ("127.0.0.1", "::1", or
    //! "localhost", which binds to 127.0.0.1); Start fails for any other.
    QString Host = QStringLiteral("127.0.0.1");
    //! 0 picks a free (ephemeral) port; Port() tells which one.
    int Port = 0;
    //! Rows per page of the "sync" and "snapshot" replies.
    int PageSize = 100;
    //! How long an access token is accepted; also the "expires_in" the server announces.
    std::chrono::seconds AccessTokenLifetime{3600};
    //! Serve https with this certificate instead of plain http.
    std::optional<TlsIdentity> Tls;
    //! Worker threads that serve connections (each open connection holds one while it lives).
    int ThreadCount = 24;
    //! Called on the serving thread when the reply to a request is ready, just before it is sent
    //! (for a console log).
    std::function<void(const RequestRecord&)> OnRequest;
};

} // namespace ReferenceServer
