#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace ReferenceServer {

//! Owning pointers to the OpenSSL objects the server and the test authority handle.
struct OpenSslFree
{
    void operator()(X509* certificate) const { X509_free(certificate); }
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(BIO* bio) const { BIO_free(bio); }
};

using CertificatePointer = std::unique_ptr<X509, OpenSslFree>;
using KeyPointer = std::unique_ptr<EVP_PKEY, OpenSslFree>;
using BioPointer = std::unique_ptr<BIO, OpenSslFree>;

} // namespace ReferenceServer
