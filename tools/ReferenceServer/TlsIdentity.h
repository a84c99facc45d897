#pragma once

#include <string>

namespace ReferenceServer {

//! The certificate (chain) and private key a TLS server presents, both in PEM form.
struct TlsIdentity
{
    std::string CertificatePem;
    std::string PrivateKeyPem;
};

} // namespace ReferenceServer
