/*
 * Downloads rows page by page from a running server and checks the paging envelope, the version
 * filter, the snapshot listing and gzip negotiation. The tests change rows directly on the server
 * object and read them back over HTTP, following next_page_url until it is null. The expected
 * numbers rest on two facts: the fixture's page size of 2, and a version counter that gives a put
 * or a deletion the next number. Tests that need another page size set it on the running server.
 */
#include "tests/tools/ReferenceServer/ServerFixture.h"

#include <QSet>

namespace ReferenceServer::Testing {
namespace {

using PagingTest = ServerFixture;

// Collects the ids in page order, so a comparison with the result checks the sorting as well as
// the content. A page without a data array gives an empty list.
QStringList Ids(const QJsonObject& page)
{
    QStringList ids;
    for (const QJsonValue& row : page.value(QStringLiteral("data")).toArray())
        ids.append(row.toObject().value(QStringLiteral("Id")).toString());
    return ids;
}

TEST_F(PagingTest, FullDownloadPagesByVersionWithTheWholeEnvelope)
{
    // Five puts take versions 1 to 5. With two rows to a page that makes pages of 2, 2 and 1 rows,
    // hence last_page 3 and total 5.
    for (int n = 1; n <= 5; ++n)
        server->PutRow(Moulds, Mould(n));

    const QJsonObject first = Json(client->Get("/api/product-data/sync"));
    const QString origin = server->BaseUrl() + Moulds + QStringLiteral("/sync");
    EXPECT_EQ(Ids(first), (QStringList{Guid(1), Guid(2)}));
    EXPECT_EQ(first.value(QStringLiteral("current_page")).toInt(), 1);
    EXPECT_EQ(first.value(QStringLiteral("last_page")).toInt(), 3);
    EXPECT_EQ(first.value(QStringLiteral("per_page")).toInt(), 2);
    EXPECT_EQ(first.value(QStringLiteral("total")).toInt(), 5);
    EXPECT_EQ(first.value(QStringLiteral("from")).toInt(), 1);
    EXPECT_EQ(first.value(QStringLiteral("to")).toInt(), 2);
    // max_version belongs to the page, not to the path: the first page ends at version 2 although
    // the path is already at 5. The last page reports 5.
    EXPECT_EQ(first.value(QStringLiteral("max_version")).toInteger(), 2);
    EXPECT_EQ(first.value(QStringLiteral("path")).toString(), origin);
    EXPECT_EQ(first.value(QStringLiteral("first_page_url")).toString(), origin + QStringLiteral("?page=1"));
    EXPECT_EQ(first.value(QStringLiteral("last_page_url")).toString(), origin + QStringLiteral("?page=3"));
    EXPECT_EQ(first.value(QStringLiteral("next_page_url")).toString(), origin + QStringLiteral("?page=2"));
    EXPECT_TRUE(first.value(QStringLiteral("prev_page_url")).isNull());

    QStringList all = Ids(first);
    QJsonObject page = first;
    // The assignment inside the call replaces page before the loop condition is tested again, so
    // the loop looks at the page just fetched. When it ends, page still holds the last one, which
    // the checks below use.
    while (!page.value(QStringLiteral("next_page_url")).isNull())
        all += Ids(page = Json(client->Get(Relative(page.value(QStringLiteral("next_page_url")).toString()))));
    EXPECT_EQ(all, (QStringList{Guid(1), Guid(2), Guid(3), Guid(4), Guid(5)}));
    EXPECT_EQ(page.value(QStringLiteral("current_page")).toInt(), 3);
    EXPECT_EQ(page.value(QStringLiteral("max_version")).toInteger(), 5);
    EXPECT_EQ(page.value(QStringLiteral("prev_page_url")).toString(), origin + QStringLiteral("?page=2"));

    // Past the last page: an empty page that ends the paging.
    const QJsonObject beyond = Json(client->Get("/api/product-data/sync?page=9"));
    EXPECT_TRUE(beyond.value(QStringLiteral("data")).toArray().isEmpty());
    EXPECT_TRUE(beyond.value(QStringLiteral("next_page_url")).isNull());
    EXPECT_TRUE(beyond.value(QStringLiteral("from")).isNull());
}

TEST_F(PagingTest, IncrementalDownloadReturnsExactlyTheLaterChangesAndRepeatsTheFilter)
{
    for (int n = 1; n <= 4; ++n)
        server->PutRow(Moulds, Mould(n));
    const qint64 seen = server->MaxVersion(Moulds);
    ASSERT_EQ(seen, 4);

    // The rename takes version 5, the deletion 6 and the new row 7, so the download after version
    // 4 lists the ids 2, 3 and 7 in that order. Rows 1 and 4 stay at versions 1 and 4 and are left
    // out.
    server->PutRow(Moulds, Mould(2, QStringLiteral("renamed")));
    ASSERT_TRUE(server->DeleteRow(Moulds, Guid(3)));
    server->PutRow(Moulds, Mould(7));

    const QJsonObject first = Json(client->Get("/api/product-data/sync?version=4"));
    EXPECT_EQ(first.value(QStringLiteral("total")).toInt(), 3);
    // The next link has to repeat version=4; without it page 2 would be cut from the full download
    // instead of the filtered one.
    EXPECT_EQ(first.value(QStringLiteral("next_page_url")).toString(),
        server->Url(QStringLiteral("api/product-data/sync?version=4&page=2")));
    const QJsonObject second = Json(client->Get(Relative(first.value(QStringLiteral("next_page_url")).toString())));
    EXPECT_EQ(Ids(first) + Ids(second), (QStringList{Guid(2), Guid(3), Guid(7)}));
    EXPECT_EQ(second.value(QStringLiteral("max_version")).toInteger(), 7);

    // The soft-deleted row travels with its deletion time; every change took a version above 4.
    const QJsonArray rows = first.value(QStringLiteral("data")).toArray();
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("renamed"));
    EXPECT_TRUE(rows.at(0).toObject().value(QStringLiteral("deleted_at")).isNull());
    EXPECT_FALSE(rows.at(1).toObject().value(QStringLiteral("deleted_at")).toString().isEmpty());
    for (const QJsonValue& row : rows)
        EXPECT_GT(row.toObject().value(QStringLiteral("version")).toInteger(), seen);

    // The filter is exclusive: the row at version 7 itself is not sent again. An empty result
    // still counts as one page, so last_page is 1 and not 0.
    const QJsonObject nothing = Json(client->Get("/api/product-data/sync?version=7"));
    EXPECT_TRUE(nothing.value(QStringLiteral("data")).toArray().isEmpty());
    EXPECT_EQ(nothing.value(QStringLiteral("total")).toInt(), 0);
    EXPECT_EQ(nothing.value(QStringLiteral("last_page")).toInt(), 1);

    EXPECT_EQ(client->Get("/api/product-data/sync?version=abc")->status, 400);
}

TEST_F(PagingTest, SnapshotListsEveryLiveRowOnceWhileRowsChangeBetweenPages)
{
    for (int n = 1; n <= 7; ++n)
        server->PutRow(Moulds, Mould(n));
    // Row 4 is soft-deleted and row 6 purged; both are missing from the snapshot, which leaves 5
    // of the 7 rows.
    server->DeleteRow(Moulds, Guid(4));
    server->PurgeRow(Moulds, Guid(6));

    QSet<QString> listed;
    QJsonObject page = Json(client->Get("/api/product-data/snapshot"));
    EXPECT_EQ(page.value(QStringLiteral("total")).toInt(), 5);
    for (;;) {
        for (const QJsonValue& entry : page.value(QStringLiteral("data")).toArray()) {
            const QJsonObject identity = entry.toObject();
            // An entry holds just Id and Version, the latter with a capital letter, unlike the
            // version field of a full row.
            EXPECT_EQ(identity.size(), 2);
            const QString id = identity.value(QStringLiteral("Id")).toString();
            EXPECT_FALSE(listed.contains(id));
            listed.insert(id);
            // The entry can be compared with the server's current row because nothing is put
            // between fetching a page and checking it. The put below comes after the page's
            // entries are done.
            EXPECT_EQ(identity.value(QStringLiteral("Version")).toInteger(),
                server->Row(Moulds, id)->value(QStringLiteral("version")).toInteger());
        }
        // Updates between page fetches do not move rows in the snapshot's order.
        server->PutRow(Moulds, Mould(1, QStringLiteral("touched")));
        if (page.value(QStringLiteral("next_page_url")).isNull())
            break;
        page = Json(client->Get(Relative(page.value(QStringLiteral("next_page_url")).toString())));
    }
    EXPECT_EQ(listed, (QSet<QString>{Guid(1), Guid(2), Guid(3), Guid(5), Guid(7)}));
}

TEST_F(PagingTest, PageSizeCanChangeWhileServing)
{
    for (int n = 1; n <= 5; ++n)
        server->PutRow(Moulds, Mould(n));
    // Set after the server has started, the new size applies to the next request: five rows now
    // fit on one page and there is no next link.
    server->SetPageSize(1000);
    const QJsonObject page = Json(client->Get("/api/product-data/sync"));
    EXPECT_EQ(Ids(page).size(), 5);
    EXPECT_EQ(page.value(QStringLiteral("per_page")).toInt(), 1000);
    EXPECT_TRUE(page.value(QStringLiteral("next_page_url")).isNull());
}

} // namespace
} // namespace ReferenceServer::Testing

namespace ReferenceServer::Testing {
namespace {

TEST_F(PagingTest, LargeRepliesAreGzippedOnlyForClientsThatAcceptIt)
{
    for (int n = 1; n <= 40; ++n)
        server->PutRow(Moulds, Mould(n));
    // Puts the 40 rows into a single reply, to make it large enough for compression.
    server->SetPageSize(40);
    // With decompression off the client hands over the body as received, so this reply is checked
    // by its headers alone. It is switched on again below, where the inflated body has to parse as
    // JSON.
    client->set_decompress(false);
    const auto compressed = client->Get("/api/product-data/sync", {{"Accept-Encoding", "gzip, deflate"}});
    ASSERT_TRUE(compressed);
    EXPECT_EQ(compressed->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(compressed->get_header_value("Content-Type"), "application/json; charset=utf-8");
    client->set_decompress(true);
    const auto inflated = client->Get("/api/product-data/sync", {{"Accept-Encoding", "gzip"}});
    EXPECT_EQ(Json(inflated).value(QStringLiteral("data")).toArray().size(), 40);

    // A weight of q=0 marks a coding as not acceptable, so finding the word gzip in the header is
    // not enough to compress.
    for (const char* refused : {"identity", "gzip;q=0", "br", ""}) {
        // Keeps the client from inflating anything, so a body compressed by mistake would fail to
        // parse and the row count would not match.
        client->set_decompress(false);
        const auto plain = client->Get("/api/product-data/sync", {{"Accept-Encoding", refused}});
        EXPECT_FALSE(plain->has_header("Content-Encoding")) << refused;
        EXPECT_EQ(Json(plain).value(QStringLiteral("data")).toArray().size(), 40) << refused;
    }
}

} // namespace
} // namespace ReferenceServer::Testing
