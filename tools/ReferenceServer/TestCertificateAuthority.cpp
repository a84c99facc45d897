/*
 * Builds a small X.509 hierarchy in memory with OpenSSL: one self-signed authority, then server
 * certificates signed with its key. The constructor creates the authority and keeps its key and
 * certificate for later issuing. Both kinds of certificate take the same path: fresh key, unsigned
 * certificate, issuer name, extensions, signature, PEM text. A failed check on the way throws
 * std::runtime_error.
 */
#include "tools/ReferenceServer/TestCertificateAuthority.h"

#include "tools/ReferenceServer/OpenSslPointers.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace ReferenceServer {

namespace {

using Key = KeyPointer;
using Certificate = CertificatePointer;

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("Creating a test certificate failed: ") + what);
}

Key NewKey()
{
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");
    return key;
}

// Parses value in OpenSSL's configuration syntax, where a leading "critical," sets the critical
// flag. The issuer is needed for values derived from it, such as "keyid:always". A value that
// cannot be turned into an extension appears in the exception text.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, value);
    // X509_add_ext stores a copy (-1 appends it), so the extension made here still has to be
    // freed.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

Certificate NewCertificate(EVP_PKEY* key, const char* commonName)
{
    // Shared by the whole process, so certificates of different authorities also get different
    // serial numbers: 1, 2, 3 and so on.
    static std::atomic<long> serial{1};
    Certificate certificate(X509_new());
    Check(certificate != nullptr, "certificate");
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial++);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 30L * 24 * 3600);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return certificate;
}

std::string ToPem(const std::function<int(BIO*)>& write)
{
    BioPointer bio(BIO_new(BIO_s_mem()));
    Check(bio && write(bio.get()) == 1, "PEM output");
    char* data = nullptr;
    // data points into the BIO's own buffer, which has no terminator, so the text is copied by
    // length before bio is destroyed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, size_t(length));
}

} // namespace

class TestCertificateAuthority::Impl
{
public:
    Key AuthorityKey;
    Certificate AuthorityCertificate;
    std::string AuthorityPem;
};

TestCertificateAuthority::TestCertificateAuthority() : _impl(std::make_unique<Impl>())
{
    _impl->AuthorityKey = NewKey();
    _impl->AuthorityCertificate = NewCertificate(_impl->AuthorityKey.get(), "Reference Server Test Authority");
    X509* authority = _impl->AuthorityCertificate.get();
    X509_set_issuer_name(authority, X509_get_subject_name(authority));
    AddExtension(authority, authority, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(authority, authority, NID_key_usage, "critical,keyCertSign,cRLSign");
    // "keyid:always" in IssueServerIdentity reads this identifier from the authority. The hash
    // covers the public key, which NewCertificate has already set.
    AddExtension(authority, authority, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the names and extensions. X509_sign returns
    // the signature's length, or 0 on failure.
    Check(X509_sign(authority, _impl->AuthorityKey.get(), EVP_sha256()) > 0, "signing the authority");
    _impl->AuthorityPem = ToPem([authority](BIO* bio) { return PEM_write_bio_X509(bio, authority); });
}

TestCertificateAuthority::~TestCertificateAuthority() = default;

const std::string& TestCertificateAuthority::CertificatePem() const noexcept
{
    return _impl->AuthorityPem;
}

TlsIdentity TestCertificateAuthority::IssueServerIdentity() const
{
    const Key key = NewKey();
    const Certificate certificate = NewCertificate(key.get(), "127.0.0.1");
    X509* authority = _impl->AuthorityCertificate.get();
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(authority));
    AddExtension(certificate.get(), authority, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(certificate.get(), authority, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(certificate.get(), authority, NID_ext_key_usage, "serverAuth");
    // Clients compare the host they connect to with these entries; the long IPv6 form is ::1.
    AddExtension(certificate.get(), authority, NID_subject_alt_name, "IP:127.0.0.1,IP:0:0:0:0:0:0:0:1,DNS:localhost");
    AddExtension(certificate.get(), authority, NID_authority_key_identifier, "keyid:always");
    Check(X509_sign(certificate.get(), _impl->AuthorityKey.get(), EVP_sha256()) > 0, "signing the server certificate");
    EVP_PKEY* rawKey = key.get();
    X509* rawCertificate = certificate.get();
    return TlsIdentity{
        ToPem([rawCertificate](BIO* bio) { return PEM_write_bio_X509(bio, rawCertificate); }),
        ToPem([rawKey](BIO* bio) { return PEM_write_bio_PrivateKey(bio, rawKey, nullptr, nullptr, 0, nullptr, nullptr); }),
    };
}

} // namespace ReferenceServer
