/*
 * Checks how a server is filled from seed data, both from the demo seed file and from JSON built
 * in the test. The first test signs in over HTTP with a seeded user and visits the listed paths,
 * then compares blob rows with the files behind them. The second looks at the server object
 * directly, without starting it, and covers the versions given to seeded rows and the exceptions
 * for unusable input.
 */
#include "tests/tools/ReferenceServer/ServerFixture.h"

#include <QTemporaryFile>

#include <zlib.h>

namespace ReferenceServer::Testing {
namespace {

// A path unknown to the server answers 404, so one missing from the demo seed fails the status
// check in the test below.
const QStringList ApplicationPaths{
    QStringLiteral("api/blobs"), QStringLiteral("api/service-group"), QStringLiteral("api/product-data"),
    QStringLiteral("api/delivery-control-checklist"), QStringLiteral("api/delivery-control-checklist-entry"),
    QStringLiteral("api/delivery-control-checklist-result"), QStringLiteral("api/delivery-control-checklist-blob"),
    QStringLiteral("api/translation"), QStringLiteral("api/translation-field"), QStringLiteral("api/spare-parts"),
    QStringLiteral("api/spare-part-list"), QStringLiteral("api/delivery-control-checklist-result-spare-part"),
    QStringLiteral("api/delivery-control-checklist-erosion-label"), QStringLiteral("api/delivery-control-checklist-result-erosion"),
    QStringLiteral("api/delivery-control-checklist-result-measurement"), QStringLiteral("api/delivery-control-checklist-hardness-dropdown"),
    QStringLiteral("api/delivery-control-checklist-layer"), QStringLiteral("api/delivery-control-checklist-result-layer"),
    QStringLiteral("api/delivery-control-checklist-layer-dropdown"), QStringLiteral("api/delivery-control-checklist-result-pressure"),
};

TEST(SeedTest, DemoSeedServesEveryApplicationPathAndConsistentBlobs)
{
    Server server;
    // The macro has to expand to a string literal, because QStringLiteral builds its text at
    // compile time.
    server.LoadSeedFile(QStringLiteral(REFERENCE_SERVER_DEMO_SEED));
    server.Start();
    httplib::Client client("127.0.0.1", server.Port());
    // No user is added in this test, so the account has to come from the seed file and must match
    // it.
    const std::string login = R"({"email":"technician@example.com","password":"demo-technician"})";
    const auto signedIn = client.Post("/api/auth/login", login, "application/json");
    ASSERT_EQ(signedIn->status, 200);
    const QJsonObject reply = QJsonDocument::fromJson(QByteArray::fromStdString(signedIn->body)).object();
    client.set_bearer_token_auth(reply.value(QStringLiteral("access_token")).toString().toStdString());

    for (const QString& path : ApplicationPaths) {
        const auto page = client.Get("/" + path.toStdString() + "/sync");
        ASSERT_TRUE(page) << path.toStdString();
        EXPECT_EQ(page->status, 200) << path.toStdString();
    }
    EXPECT_GE(server.Rows(QStringLiteral("api/product-data")).size(), 3);

    // Every blob row's checksum is the CRC-32 of its seeded file, as the client computes it.
    const auto blobs = server.Rows(QStringLiteral("api/blobs"));
    ASSERT_FALSE(blobs.isEmpty());
    for (const QJsonObject& row : blobs) {
        const QString id = row.value(QStringLiteral("Id")).toString();
        const std::string bytes = client.Get("/api/blobs/raw/" + id.toStdString())->body;
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
        // The checksum is written as eight lower-case hex digits with leading zeros: a CRC of
        // 0x1a2b becomes 00001a2b.
        EXPECT_EQ(row.value(QStringLiteral("checkSum")).toString(), QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')));
        EXPECT_EQ(row.value(QStringLiteral("size")).toInteger(), qint64(bytes.size()));
    }
}

TEST(SeedTest, SeedRowsTakeVersionsInFileOrderAndUnusableFilesAreRefused)
{
    Server server;
    // Row y is second in its array and gets version 2. A path with an empty array is still usable
    // and reports 0 as its highest version.
    server.LoadSeed(QJsonObject{{QStringLiteral("paths"),
        QJsonObject{{QStringLiteral("api/a"), QJsonArray{QJsonObject{{QStringLiteral("Id"), QStringLiteral("x")}},
                                                  QJsonObject{{QStringLiteral("Id"), QStringLiteral("y")}}}},
            {QStringLiteral("api/empty"), QJsonArray{}}}}});
    EXPECT_EQ(server.Row(QStringLiteral("api/a"), QStringLiteral("y"))->value(QStringLiteral("version")).toInteger(), 2);
    EXPECT_EQ(server.MaxVersion(QStringLiteral("api/empty")), 0);

    EXPECT_THROW(server.LoadSeedFile(QStringLiteral("/nonexistent/seed.json")), std::runtime_error);
    QTemporaryFile broken;
    ASSERT_TRUE(broken.open());
    broken.write("{\"users\": [");
    // Closing writes the buffered text to disk. The file itself stays until the object is
    // destroyed, so the server can open it by name.
    broken.close();
    EXPECT_THROW(server.LoadSeedFile(broken.fileName()), std::runtime_error);
    // The character @ is outside the base64 alphabet, so the blob cannot be decoded.
    EXPECT_THROW(server.LoadSeed(QJsonObject{{QStringLiteral("blobs"),
                     QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("b")}, {QStringLiteral("base64"), QStringLiteral("@@@")}}}}}),
        std::runtime_error);
    // A row without an Id raises invalid_argument, a different type from the runtime_error for
    // unreadable files and blobs.
    EXPECT_THROW(server.LoadSeed(QJsonObject{{QStringLiteral("paths"),
                     QJsonObject{{QStringLiteral("api/a"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("no id")}}}}}}}),
        std::invalid_argument);
}

} // namespace
} // namespace ReferenceServer::Testing
