#pragma once

#include "tools/ReferenceServer/TlsIdentity.h"

#include <memory>
#include <string>

namespace ReferenceServer {

//! A throw-away certificate authority made at run time, so tests can serve https with a
//! certificate that a client trusts only because the test hands it this authority's
//! certificate. Keys are EC P-256; certificates are valid from an hour ago for 30 days.
//!
//! A client over Qt's network stack trusts it through QSslConfiguration: add
//! QSslCertificate::fromData(CertificatePem()) to a request's configuration, or hold a
//! ScopedQtTrust for clients that build their own requests. Verification stays on.
class TestCertificateAuthority
{
public:
    //! Makes a new key and a self-signed authority certificate.
    TestCertificateAuthority();
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    //! The authority's certificate in PEM form: what the client adds to its trusted certificates.
    [[nodiscard]] const std::string& CertificatePem() const noexcept;
    //! A new server certificate for 127.0.0.1, ::1 and localhost, signed by this authority, with
    //! its key.
    [[nodiscard]] TlsIdentity IssueServerIdentity() const;

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace ReferenceServer
