/*
 * Tests the server over HTTPS with Qt's network stack as the client, and the conditions under
 * which it refuses to start. The fixture issues a server identity from its own test authority, and
 * the tests pass that authority's certificate, or a stranger's, to a one-request helper. The start
 * tests build their servers themselves, since they expect Start to throw.
 */
#include "tools/ReferenceServer/Server.h"
#include "tools/ReferenceServer/TestCertificateAuthority.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <gtest/gtest.h>

namespace ReferenceServer::Testing {
namespace {

// Outcome of one request. Status stays 0 when no HTTP reply arrived, for instance after a failed
// handshake.
struct Fetched
{
    QNetworkReply::NetworkError Error = QNetworkReply::NoError;
    int Status = 0;
    QByteArray Body;
};

//! One GET through Qt's network stack, trusting only the given authority.
Fetched Get(const QString& url, const std::string& authorityPem, const QString& token = {})
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(authorityPem), QSsl::Pem));
    request.setSslConfiguration(tls);
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    // The signal is delivered from the event loop, so connecting after get but before exec does
    // not miss it.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds if the reply does not finish, so a silent server cannot hang
    // the test run.
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    Fetched fetched{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    // The fields were copied out above, so the reply can go now, before the manager that is its
    // parent.
    delete reply;
    return fetched;
}

class TlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServerOptions options;
        options.Tls = authority.IssueServerIdentity();
        // With two rows and one row to a page, the first page has a next link for the tests to
        // look at.
        options.PageSize = 1;
        server = std::make_unique<Server>(options);
        server->AddUser(UserAccount{QStringLiteral("a@example.com"), QStringLiteral("pw"), {}});
        server->PutRows(QStringLiteral("api/product-data"),
            {QJsonObject{{QStringLiteral("Id"), QStringLiteral("00000000-0000-0000-0000-000000000001")}},
                QJsonObject{{QStringLiteral("Id"), QStringLiteral("00000000-0000-0000-0000-000000000002")}}});
        server->Start();
        token = server->IssueTokens(QStringLiteral("a@example.com")).AccessToken;
    }

    // Belongs to the fixture so that a test can hand the certificate of the server's issuer to
    // Get.
    TestCertificateAuthority authority;
    std::unique_ptr<Server> server;
    QString token;
};

TEST_F(TlsTest, ServesHttpsThatAClientTrustsThroughTheTestAuthority)
{
    EXPECT_TRUE(server->BaseUrl().startsWith(QStringLiteral("https://127.0.0.1:")));
    const Fetched page = Get(server->Url(QStringLiteral("api/product-data/sync")), authority.CertificatePem(), token);
    ASSERT_EQ(page.Error, QNetworkReply::NoError) << page.Body.toStdString();
    EXPECT_EQ(page.Status, 200);
    const QJsonObject envelope = QJsonDocument::fromJson(page.Body).object();
    EXPECT_EQ(envelope.value(QStringLiteral("next_page_url")).toString(),
        server->Url(QStringLiteral("api/product-data/sync?page=2")));
}

TEST_F(TlsTest, AClientWithoutTheAuthorityRefusesTheCertificate)
{
    // A second authority with its own certificate, which did not issue the server's identity. The
    // handshake fails before any HTTP is exchanged, so no token is needed.
    TestCertificateAuthority stranger;
    const Fetched refused = Get(server->BaseUrl(), stranger.CertificatePem());
    EXPECT_EQ(refused.Error, QNetworkReply::SslHandshakeFailedError);
}

TEST_F(TlsTest, PlainHttpLinkFaultDowngradesThePageLinks)
{
    // The fault has to be in place before the request. The page itself still travels over HTTPS;
    // the scheme in its link changes, while host, port and query stay the same.
    server->Faults().Add({.Kind = FaultKind::PlainHttpNextLink});
    const Fetched page = Get(server->Url(QStringLiteral("api/product-data/sync")), authority.CertificatePem(), token);
    const QJsonObject envelope = QJsonDocument::fromJson(page.Body).object();
    EXPECT_EQ(envelope.value(QStringLiteral("next_page_url")).toString(),
        QStringLiteral("http://127.0.0.1:%1/api/product-data/sync?page=2").arg(server->Port()));
}

TEST(ServerStartTest, RefusesToBindAnywhereButLoopback)
{
    // The wildcard addresses, a private network address and a foreign host name are all refused.
    // The check happens in Start, so constructing the server still succeeds.
    for (const char* host : {"0.0.0.0", "192.168.1.10", "::", "example.com"}) {
        ServerOptions options;
        options.Host = QString::fromLatin1(host);
        Server server(options);
        EXPECT_THROW(server.Start(), std::invalid_argument) << host;
        EXPECT_FALSE(server.IsRunning());
    }
    ServerOptions localhost;
    localhost.Host = QStringLiteral("localhost");
    Server server(localhost);
    server.Start();
    // The name localhost is accepted, and links show it as the numeric address.
    EXPECT_TRUE(server.BaseUrl().startsWith(QStringLiteral("http://127.0.0.1:")));
}

TEST(ServerStartTest, RefusesATlsIdentityItCannotUse)
{
    ServerOptions options;
    options.Tls = TlsIdentity{"not a certificate", "not a key"};
    Server server(options);
    EXPECT_THROW(server.Start(), std::runtime_error);

    TestCertificateAuthority first;
    TestCertificateAuthority second;
    TlsIdentity mismatched = first.IssueServerIdentity();
    // Certificate and key are well-formed on their own but come from different identities, so
    // reading them is not enough; the server has to notice that they do not belong together.
    mismatched.PrivateKeyPem = second.IssueServerIdentity().PrivateKeyPem;
    options.Tls = mismatched;
    Server mismatch(options);
    EXPECT_THROW(mismatch.Start(), std::runtime_error);
}

} // namespace
} // namespace ReferenceServer::Testing
