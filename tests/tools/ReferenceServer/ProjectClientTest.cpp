/*
 * Runs one page download through the project's own HttpClient and QtClientHandler against the
 * HTTPS server, using a certificate issued by a test authority. The server is filled and started
 * first, then the client gets its base address and bearer token. Besides the parsed page, the
 * server's request log is checked for what the client really sent.
 */
#include "tools/ReferenceServer/ScopedQtTrust.h"
#include "tools/ReferenceServer/Server.h"
#include "tools/ReferenceServer/TestCertificateAuthority.h"

#include "tests/support/AsyncTest.h"

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace ReferenceServer::Testing {
namespace {

using namespace Lumivast::Common::Net::Http;

TEST(ProjectClientTest, TheProjectsHttpStackDownloadsACompressedPageOverHttps)
{
    const TestCertificateAuthority authority;
    // A named local, so it lives until the end of the test; a temporary would be gone before the
    // request is made.
    const ScopedQtTrust trusted(authority);
    ServerOptions options;
    options.Tls = authority.IssueServerIdentity();
    // As large as the number of rows, so one reply carries versions 1 to 500.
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
    // Shows that the client offered gzip; the parsed page above shows that it handed over a
    // readable body.
    EXPECT_TRUE(request.Header(QStringLiteral("Accept-Encoding")).contains(QStringLiteral("gzip")));
}

} // namespace
} // namespace ReferenceServer::Testing
