/*
 * Checks the repair of the local table against a snapshot of the server's row ids and versions.
 * The fixture tests fill the reference server and the local table, run the repair step once and
 * then look at the rows, the statistics and the requests. The two fetcher tests bypass the engine
 * and feed RemoteEntityIdentityFetcher handwritten pages, to show that an incomplete or looping
 * snapshot ends in an error instead of passing for a full list. That matters because a row missing
 * from the snapshot may be deleted locally.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IdentityEntitySyncStepBuilder.h"

#include "tests/Lumivast.EntityModel.Synchronization/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Identity {

namespace {

using Lumivast::EntityModel::Synchronization::Testing::EngineFixture;
using Lumivast::EntityModel::Synchronization::Testing::Mould;
using Lumivast::Testing::WaitFor;
using Services::Synchronization::EntityIdentityFetcher::EndpointDictionary;

class IdentitySyncWorkerTest : public ::testing::Test, public EngineFixture
{
protected:
    IdentitySyncWorkerTest()
    {
        // Two rows a page make the snapshots below span several pages. The EngineFixture base is
        // already constructed here, so its server, client and connection can be used.
        server.SetPageSize(2);
        repair = std::make_shared<Services::Synchronization::IdentityEntitySyncStepBuilder<Mould>>(
            std::make_shared<const EndpointDictionary>(EndpointDictionary{{typeid(Mould), Path}}), client);
        repair->SetUserConnection(connection);
    }

    SynchronizationParameterPtr Repair() { return Synchronise(SynchronizationDirection::Both, {repair}); }

    std::shared_ptr<Services::Synchronization::IdentityEntitySyncStepBuilder<Mould>> repair;
};

} // namespace

// Each row stands for one state the repair has to tell apart: equal, older here, only on the
// server, gone from the server, edited here, new here and deleted here.
TEST_F(IdentitySyncWorkerTest, TheLocalTableIsRepairedAgainstTheSnapshot)
{
    const auto same = PutServerRow(QUuid::createUuid(), QStringLiteral("same"));
    const auto stale = PutServerRow(QUuid::createUuid(), QStringLiteral("newer on the server"));
    const auto serverOnly = PutServerRow(QUuid::createUuid(), QStringLiteral("only on the server"));
    const auto purged = PutServerRow(QUuid::createUuid(), QStringLiteral("purged"));
    const auto pendingUpdate = PutServerRow(QUuid::createUuid(), QStringLiteral("server copy"));
    StoreLocal(LocalCopy(same, QStringLiteral("ok")));
    auto old = LocalCopy(stale, QStringLiteral("ok"));
    // An older version is what marks this copy as stale. The name is changed too, so that the
    // overwrite can be seen.
    old->Version = 1;
    old->Name = QStringLiteral("old");
    StoreLocal(old);
    StoreLocal(LocalCopy(purged, QStringLiteral("ok")));
    auto edited = LocalCopy(pendingUpdate, QStringLiteral("update"));
    edited->Name = QStringLiteral("edited");
    // By its version alone this row would be stale as well. Its status "update" is what has to
    // protect the edit from being overwritten.
    edited->Version = 1;
    StoreLocal(edited);
    const auto insert = Tests::MakeMould(QStringLiteral("new here"), QStringLiteral("insert"));
    const auto deletion = Tests::MakeMould(QStringLiteral("deleted here"), QStringLiteral("delete"));
    StoreLocal(insert);
    StoreLocal(deletion);
    // Purged only after its local copy was stored, so the row is now "ok" here and absent from the
    // server.
    ASSERT_TRUE(server.PurgeRow(Path, purged["Id"].toString()));
    // Drops the requests logged so far, so that the count at the end covers the repair alone.
    TakeRequests();

    const auto run = Repair();
    EXPECT_TRUE(run->Success());
    EXPECT_FALSE(Local(QUuid(purged["Id"].toString())));
    EXPECT_EQ(Local(old->Id)->Name, QStringLiteral("newer on the server"));
    EXPECT_EQ(Local(QUuid(serverOnly["Id"].toString()))->SyncStatus, QStringLiteral("ok"));
    EXPECT_EQ(Local(edited->Id)->Name, QStringLiteral("edited"));
    // Neither row is on the server, just like the purged one, but their status says the change has
    // not been uploaded yet. They must be kept, or local work would be lost.
    EXPECT_EQ(Local(insert->Id)->SyncStatus, QStringLiteral("insert"));
    EXPECT_EQ(Local(deletion->Id)->SyncStatus, QStringLiteral("delete"));
    const auto statistic = run->Statistics()->DifferencesForType<Mould>();
    // One deletion is the purged row. Two downloads are the stale row and the one found only on
    // the server.
    EXPECT_EQ(statistic->Deleted(), 1);
    EXPECT_EQ(statistic->Downloaded(), 2);
    int singleFetches = 0;
    // A bool adds 0 or 1 here. The slash after the path leaves out requests for the bare
    // collection, and the snapshot pages are excluded by name. The three left are the stale, the
    // server-only and the purged row.
    for (const QString& request : TakeRequests())
        singleFetches += request.startsWith(QStringLiteral("GET /") + Path + QLatin1Char('/'))
                             && !request.contains(QStringLiteral("snapshot"));
    EXPECT_EQ(singleFetches, 3) << "rows of equal version are not fetched; the purged row is asked for before it is deleted";
}

TEST_F(IdentitySyncWorkerTest, ABrokenSnapshotPageFailsBeforeAnythingIsDeleted)
{
    for (int i = 0; i < 5; ++i)
        StoreLocal(LocalCopy(PutServerRow(QUuid::createUuid(), QStringLiteral("row %1").arg(i)), QStringLiteral("ok")));
    // This row would be deleted by a completed repair, so its survival shows that the run stopped
    // before the deletions.
    StoreLocal(Tests::MakeMould(QStringLiteral("gone on the server"), QStringLiteral("ok")));
    ReferenceServer::FaultRule rule;
    rule.Kind = ReferenceServer::FaultKind::NullData;
    rule.Path = Path + QStringLiteral("/snapshot");
    // Five rows at two a page give three pages, so the first page is read well and the second
    // breaks. Acting on page one alone would make the other three server rows look deleted.
    rule.Page = 2;
    server.Faults().Add(rule);

    const auto run = Repair();
    ASSERT_EQ(run->Exceptions().size(), 1u);
    EXPECT_TRUE(Common::System::ExceptionMessage(run->Exceptions()[0]).endsWith(QStringLiteral("Could not Execute Synchronization!")));
    // Five copies plus the row unknown to the server: nothing was removed.
    EXPECT_EQ(LocalCount(), 6);
}

TEST(RemoteEntityIdentityFetcherTest, ASnapshotShorterThanItsTotalFails)
{
    // The page holds one row, claims a total of 5 and names no next page, so the fetcher can
    // notice the gap only by comparing its count with the total.
    Lumivast::Testing::LocalHttpServer snapshots([](Lumivast::Testing::LocalHttpServer& s) {
        s.Server().Get(R"(/api/x/snapshot)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"data":[{"Id":")" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()
                                + R"(","Version":3}],"total":5,"next_page_url":null})",
                            "application/json");
        });
    });
    auto http = std::make_shared<Common::Net::Http::HttpClient>(std::make_shared<Common::Net::Http::QtClientHandler>());
    http->SetBaseAddress(QUrl(snapshots.BaseUrl()));
    Services::Synchronization::EntityIdentityFetcher::RemoteEntityIdentityFetcher<Mould> fetcher(
        std::make_shared<const EndpointDictionary>(EndpointDictionary{{typeid(Mould), QStringLiteral("api/x")}}),
        std::make_shared<Common::Net::Http::JsonHttpClient>(nullptr, http));
    // FailureOf turns the task's exception into a value, so the message can be examined without a
    // try block.
    const auto failure = WaitFor(Lumivast::Testing::FailureOf(fetcher.FetchAllEntityIdentities({})));
    EXPECT_TRUE(failure.Message().contains(QStringLiteral("lists 1 of its 5 rows"))) << failure.Message().toStdString();
}

TEST(RemoteEntityIdentityFetcherTest, AServerThatLoopsOrClaimsAHugeTotalGetsAClearError)
{
    struct Case
    {
        const char* name;
        //! The page's body; "{self}" reads as the page's own address.
        std::string page;
        const char* message;
    };
    const std::string row = R"({"Id":")" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + R"(","Version":3})";
    const std::vector<Case> cases = {
        {"a next link to the same page", R"({"data":[)" + row + R"(],"total":5,"next_page_url":"{self}"})", "was read before"},
        {"a total of 2^31 - 1", R"({"data":[)" + row + R"(],"total":2147483647,"next_page_url":null})",
         "lists 1 of its 2147483647 rows"},
    };
    for (const Case& c : cases) {
        Lumivast::Testing::LocalHttpServer snapshots([&c](Lumivast::Testing::LocalHttpServer& s) {
            // The page's address is filled in during the request, because the server's base
            // address is not known when the table of cases is written. Capturing c by reference is
            // fine, as the server is destroyed at the end of each pass.
            s.Server().Get(R"(/api/x/snapshot)", [&c, &s](const httplib::Request&, httplib::Response& res) {
                std::string body = c.page;
                // 6 is the length of "{self}". A body without the placeholder is sent unchanged.
                if (const auto at = body.find("{self}"); at != std::string::npos)
                    body.replace(at, 6, s.Url(QStringLiteral("api/x/snapshot?page=1")).toStdString());
                res.set_content(body, "application/json");
            });
        });
        auto http = std::make_shared<Common::Net::Http::HttpClient>(std::make_shared<Common::Net::Http::QtClientHandler>());
        http->SetBaseAddress(QUrl(snapshots.BaseUrl()));
        Services::Synchronization::EntityIdentityFetcher::RemoteEntityIdentityFetcher<Mould> fetcher(
            std::make_shared<const EndpointDictionary>(EndpointDictionary{{typeid(Mould), QStringLiteral("api/x")}}),
            std::make_shared<Common::Net::Http::JsonHttpClient>(nullptr, http));
        // The time limit keeps a fetcher that follows the loop forever from hanging the test run.
        const auto failure = WaitFor(Lumivast::Testing::FailureOf(fetcher.FetchAllEntityIdentities({})), std::chrono::seconds(10));
        EXPECT_TRUE(Lumivast::Testing::Holds<Common::System::InvalidOperationException>(failure)) << c.name;
        EXPECT_TRUE(failure.Message().contains(QString::fromLatin1(c.message))) << c.name << ": " << failure.Message().toStdString();
        // The self link may be followed once at most: a first request, then one more, after which
        // the repeat must be recognised.
        EXPECT_LE(snapshots.Requests().size(), 2u) << c.name;
    }
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Identity
