#pragma once

#include <memory>

namespace ReferenceServer {

class TestCertificateAuthority;

//! While it lives, Qt's default TLS configuration also trusts the authority, so every client
//! over Qt's network stack (the project's HTTP client included) verifies the test server's
//! certificate without further set-up; the previous default comes back when it ends. Create and
//! end it on the thread that owns the clients, before they send and after they are done.
class ScopedQtTrust
{
public:
    explicit ScopedQtTrust(const TestCertificateAuthority& authority);
    ~ScopedQtTrust();
    ScopedQtTrust(const ScopedQtTrust&) = delete;
    ScopedQtTrust& operator=(const ScopedQtTrust&) = delete;

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace ReferenceServer
