/*
 * Replaces Qt's process-wide default TLS configuration with a copy that also holds the authority's
 * certificate, and puts the saved one back on destruction.
 */
#include "tools/ReferenceServer/ScopedQtTrust.h"

#include "tools/ReferenceServer/TestCertificateAuthority.h"

#include <QSslCertificate>
#include <QSslConfiguration>

namespace ReferenceServer {

class ScopedQtTrust::Impl
{
public:
    // Captured while Impl is built, thus before the constructor body changes the default.
    QSslConfiguration Saved = QSslConfiguration::defaultConfiguration();
};

ScopedQtTrust::ScopedQtTrust(const TestCertificateAuthority& authority) : _impl(std::make_unique<Impl>())
{
    QSslConfiguration trusting = _impl->Saved;
    trusting.addCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(authority.CertificatePem()), QSsl::Pem));
    QSslConfiguration::setDefaultConfiguration(trusting);
}

ScopedQtTrust::~ScopedQtTrust()
{
    QSslConfiguration::setDefaultConfiguration(_impl->Saved);
}

} // namespace ReferenceServer
