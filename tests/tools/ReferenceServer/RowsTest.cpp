/*
 * Exercises the single-row and blob endpoints over HTTP: create, update, delete, fetch, upload,
 * and the request log. Most tests send a request with the fixture's client and then compare the
 * reply with the row, blob or version the server object reports directly. The version counter
 * serves as the witness for side effects: a request that changes a row raises it by one, and a
 * repeated create or delete leaves it alone.
 */
#include "tests/tools/ReferenceServer/ServerFixture.h"

namespace ReferenceServer::Testing {
namespace {

using RowsTest = ServerFixture;

// Compact JSON text as request body. The request log test also uses its length as the expected
// body size, which works because QJsonObject keeps its keys sorted and so gives the same text for
// the same row.
std::string Body(const QJsonObject& row)
{
    return QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString();
}

TEST_F(RowsTest, CreateKeepsTheClientsIdAndARepeatedCreateAnswersTheStoredRow)
{
    // Takes version 1, so the row created below must get 2, which cannot be confused with the 0
    // the client sends.
    server->PutRow(Moulds, Mould(1));
    QJsonObject row = Mould(2);
    // The client's version is replaced by the server's, while its created_at is kept to the
    // millisecond.
    row.insert(QStringLiteral("version"), 0);
    row.insert(QStringLiteral("created_at"), QStringLiteral("2024-03-03T14:05:09.123Z"));
    row.insert(QStringLiteral("material"), QJsonValue::Null);

    const auto created = client->Post("/api/product-data", Body(row), "application/json");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 201);
    const QJsonObject stored = Json(created);
    EXPECT_EQ(stored.value(QStringLiteral("Id")).toString(), Guid(2));
    EXPECT_EQ(stored.value(QStringLiteral("version")).toInteger(), 2);
    EXPECT_EQ(stored.value(QStringLiteral("created_at")).toString(), QStringLiteral("2024-03-03T14:05:09.123Z"));
    EXPECT_FALSE(stored.value(QStringLiteral("updated_at")).toString().isEmpty());
    // A field sent as null is stored as null, not dropped, so the key itself is checked.
    EXPECT_TRUE(stored.contains(QStringLiteral("material")));
    EXPECT_TRUE(stored.value(QStringLiteral("deleted_at")).isNull());

    // The retry of a create whose reply was lost: the stored row, unchanged.
    row.insert(QStringLiteral("name"), QStringLiteral("retried"));
    const auto repeated = client->Post("/api/product-data", Body(row), "application/json");
    // 200 instead of 201 tells a retry from a first create. The changed name in the retry is
    // discarded, and no version is used up.
    EXPECT_EQ(repeated->status, 200);
    EXPECT_EQ(Json(repeated), stored);
    EXPECT_EQ(server->MaxVersion(Moulds), 2);

    // A JSON object without an Id answers 422; a body that is not an object at all answers 400.
    EXPECT_EQ(client->Post("/api/product-data", Body({{QStringLiteral("name"), QStringLiteral("no id")}}), "application/json")->status, 422);
    EXPECT_EQ(client->Post("/api/product-data", "[]", "application/json")->status, 400);
}

TEST_F(RowsTest, UpdateReplacesTheRowUnderANewVersion)
{
    const QJsonObject original = server->PutRow(Moulds, Mould(1));
    server->PutRow(Moulds, Mould(2));

    QJsonObject change = Mould(1, QStringLiteral("changed"));
    // Ids are compared without regard to case.
    const std::string path = "/api/product-data/" + Guid(1).toUpper().toStdString();
    const auto updated = client->Put(path, Body(change), "application/json");
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->status, 200);
    const QJsonObject stored = Json(updated);
    EXPECT_EQ(stored.value(QStringLiteral("name")).toString(), QStringLiteral("changed"));
    // The two puts took versions 1 and 2, so the update gets 3.
    EXPECT_EQ(stored.value(QStringLiteral("version")).toInteger(), 3);
    // The request body carries no created_at; the value comes from the row being replaced.
    EXPECT_EQ(stored.value(QStringLiteral("created_at")), original.value(QStringLiteral("created_at")));
    EXPECT_EQ(*server->Row(Moulds, Guid(1)), stored);

    // An update does not create: an unknown id answers 404. A body whose Id differs from the one
    // in the path answers 422.
    EXPECT_EQ(client->Put("/api/product-data/" + Guid(9).toStdString(), Body(Mould(9)), "application/json")->status, 404);
    EXPECT_EQ(client->Put("/api/product-data/" + Guid(2).toStdString(), Body(Mould(1)), "application/json")->status, 422);
}

TEST_F(RowsTest, DeleteIsASoftDeleteAndIdempotent)
{
    server->PutRow(Moulds, Mould(1));
    const std::string path = "/api/product-data/" + Guid(1).toStdString();
    EXPECT_EQ(client->Delete(path)->status, 204);
    const QJsonObject deleted = *server->Row(Moulds, Guid(1));
    EXPECT_FALSE(deleted.value(QStringLiteral("deleted_at")).toString().isEmpty());
    // The deletion takes a version of its own, 2 after the put's 1, which lets a download filtered
    // by version pick it up.
    EXPECT_EQ(deleted.value(QStringLiteral("version")).toInteger(), 2);

    // Again, and for an id the server never had: still a success, and no new version.
    EXPECT_EQ(client->Delete(path)->status, 204);
    EXPECT_EQ(client->Delete("/api/product-data/" + Guid(8).toStdString())->status, 204);
    EXPECT_EQ(server->MaxVersion(Moulds), 2);

    // The deleted row can still be fetched; the deletion shows in it.
    const auto fetched = client->Get(path);
    EXPECT_EQ(fetched->status, 200);
    EXPECT_EQ(Json(fetched), deleted);
}

TEST_F(RowsTest, UnknownRowsAndPathsAnswer404)
{
    EXPECT_EQ(client->Get("/api/product-data/" + Guid(5).toStdString())->status, 404);
    EXPECT_EQ(client->Get("/api/unknown-path/sync")->status, 404);
    EXPECT_EQ(client->Post("/api/unknown-path", Body(Mould(1)), "application/json")->status, 404);
    // The bare collection path accepts a POST but does not serve a GET; lists come from sync and
    // snapshot.
    EXPECT_EQ(client->Get("/api/product-data")->status, 404);
}

TEST_F(RowsTest, BlobFilesAreStoredAndServedAsRawBytes)
{
    const std::string path = "/api/blobs/raw/" + Guid(3).toStdString();
    EXPECT_EQ(client->Get(path)->status, 404);

    // The length is given because the text contains a zero byte; without it the string would end
    // after 8 of the 11 bytes and the test would miss a truncated transfer.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\x01\x02", 11);
    httplib::MultipartFormDataItems items{{"content", bytes, "anyfile", "application/octet-stream"}};
    const auto uploaded = client->Post(path, items);
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->status, 201);
    EXPECT_EQ(server->Blob(Guid(3))->toStdString(), bytes);

    const auto downloaded = client->Get(path);
    EXPECT_EQ(downloaded->status, 200);
    EXPECT_EQ(downloaded->body, bytes);

    // A repeated upload overwrites.
    httplib::MultipartFormDataItems again{{"content", "second", "anyfile", "application/octet-stream"}};
    EXPECT_EQ(client->Post(path, again)->status, 201);
    EXPECT_EQ(client->Get(path)->body, "second");

    httplib::MultipartFormDataItems wrongPart{{"file", "x", "anyfile", "application/octet-stream"}};
    // The file has to arrive in a part named content: another part name answers 422, a body that
    // is not multipart 400.
    EXPECT_EQ(client->Post(path, wrongPart)->status, 422);
    EXPECT_EQ(client->Post(path, "raw", "application/octet-stream")->status, 400);
}

TEST_F(RowsTest, RequestLogRecordsMethodPathQueryHeadersAndBodySize)
{
    server->ClearRequestLog();
    // Read after the log is cleared, so the expected number of the next request is this count plus
    // one.
    const qint64 before = server->RequestCount();
    // Accept is given twice on purpose; the log has to keep both values instead of merging or
    // overwriting them.
    httplib::Headers headers{{"LV-ClientType", "app"}, {"X-Sync-Session-Id", Guid(42).toStdString()},
        {"Accept", "application/json"}, {"Accept", "application/json"}};
    client->Get("/api/product-data/sync?version=3", headers);
    client->Post("/api/product-data", headers, Body(Mould(1)), "application/json");

    const auto log = server->RequestLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Number, before + 1);
    EXPECT_EQ(log[0].Method, QStringLiteral("GET"));
    EXPECT_EQ(log[0].Path, QStringLiteral("/api/product-data/sync"));
    EXPECT_EQ(log[0].RelativePath(), QStringLiteral("api/product-data/sync"));
    EXPECT_EQ(log[0].Query, QStringLiteral("version=3"));
    // Asked for in lower case: header names are matched without regard to case.
    EXPECT_EQ(log[0].Header(QStringLiteral("authorization")), QStringLiteral("Bearer ") + token);
    EXPECT_EQ(log[0].Header(QStringLiteral("x-sync-session-id")), Guid(42));
    EXPECT_EQ(log[0].HeaderValues(QStringLiteral("Accept")).size(), 2);
    EXPECT_EQ(log[0].Status, 200);
    // httplib's server side adds REMOTE_ADDR to a request's headers by itself; the log should hold
    // what the client sent.
    EXPECT_FALSE(log[0].HasHeader(QStringLiteral("REMOTE_ADDR")));
    EXPECT_EQ(log[1].Method, QStringLiteral("POST"));
    EXPECT_EQ(log[1].BodySize, qint64(Body(Mould(1)).size()));
    EXPECT_EQ(log[1].Status, 201);
}

} // namespace
} // namespace ReferenceServer::Testing
