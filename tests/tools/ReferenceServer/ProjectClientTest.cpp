#include "tools/ReferenceServer/Server.h"
#include "tools/ReferenceServer/TestCertificateAuthority.h"

#include "tests/support/AsyncTest.h"

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <gtest/gtest.h>

namespace ReferenceServer::Testing {
namespace {

using namespace Lumivast::Common::Net::Http;

//! Trusts the authority in Qt's default TLS configuration for the life of the object, which
//! is how a client over Qt's network stack is made to verify the test server.
class TrustedAuthority
{
public:
    explicit TrustedAuthority(const TestCertificateAuthority& authority) : _saved(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = _saved;
        trusting.addCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(authority.CertificatePem())));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedAuthority() { QSslConfiguration::setDefaultConfiguration(_saved); }
    TrustedAuthority(const TrustedAuthority&) = delete;
    TrustedAuthority& operator=(const TrustedAuthority&) = delete;

private:
    QSslConfiguration _saved;
};

TEST(ProjectClientTest, TheProjectsHttpStackDownloadsACompressedPageOverHttps)
{
    const TestCertificateAuthority authority;
    const TrustedAuthority trusted(authority);
    ServerOptions options;
    options.Tls = authority.IssueServerIdentity();
    options.PageSize = 500;
    Server server(options);
    server.AddUser(UserAccount{QStringLiteral("a@example.com"), QStringLiteral("pw"), {}});
    QList<QJsonObject> rows;
    for (int n = 0; n < 500; ++n)
        rows.append(QJsonObject{{QStringLiteral("Id"), QStringLiteral("row-%1").arg(n)}, {QStringLiteral("name"), QStringLiteral("Mould")}});
    server.PutRows(QStringLiteral("api/product-data"), rows);
    server.Start();

    auto handler = std::make_shared<QtClientHandler>();
    handler->SetAutomaticDecompression(DecompressionMethods::All);
    auto client = std::make_shared<HttpClient>(handler);
    client->SetBaseAddress(QUrl(server.BaseUrl()));
    client->DefaultRequestHeaders().Add(QStringLiteral("Authorization"),
        QStringLiteral("Bearer ") + server.IssueTokens(QStringLiteral("a@example.com")).AccessToken);

    const QByteArray body = Lumivast::Testing::WaitFor(client->GetByteArrayAsync(QStringLiteral("api/product-data/sync")));
    const QJsonObject page = QJsonDocument::fromJson(body).object();
    EXPECT_EQ(page.value(QStringLiteral("data")).toArray().size(), 500);
    EXPECT_EQ(page.value(QStringLiteral("max_version")).toInteger(), 500);
    const RequestRecord request = server.RequestLog().back();
    EXPECT_TRUE(request.Header(QStringLiteral("Accept-Encoding")).contains(QStringLiteral("gzip")));
}

} // namespace
} // namespace ReferenceServer::Testing
