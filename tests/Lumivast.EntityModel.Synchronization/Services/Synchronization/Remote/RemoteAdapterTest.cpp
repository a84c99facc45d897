/*
 * Runs RemoteAdapter over real HTTP against a local server and checks how it reads a paged list of
 * rows. PagedServer holds the pages a test sets and answers by page number; the adapter starts at
 * api/rows/sync, follows next_page_url from page to page and hands the pages to RecordingHandler,
 * whose notes the tests compare with the requests the server saw. A fetch returns the highest
 * version, or fails without one. The last three tests send no requests and check the page links,
 * the link policy and the adapter registry on their own.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapter.h"

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/JsonHttpClient.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapterRegistry.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LocalHttpServer.h"

#include <boost/describe.hpp>
#include <gtest/gtest.h>

#include <mutex>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

struct RemoteRow
{
    QUuid Id;
    qint64 Version = 0;
    QString Name;
};
// Boost.Describe gives the JSON code the names of the members. The pages below spell version and
// name in lower case, so the tests depend on these keys being matched to Version and Name.
BOOST_DESCRIBE_STRUCT(RemoteRow, (), (Id, Version, Name))

namespace {

using Lumivast::Testing::LocalHttpServer;
using Lumivast::Testing::WaitFor;

//! Serves pages of rows: GET api/rows/sync[?version=N] is page 1, api/rows/page/N page N; "{base}"
//! in a page reads as the server's own address.
class PagedServer
{
public:
    // The patterns don't overlap: "sync" holds letters outside a-f and "page/2" holds a slash, so
    // neither is taken for a row id. POST and PUT send the body back, which lets a test see that
    // the row arrived as sent.
    PagedServer()
        : _server([this](LocalHttpServer& server) {
            server.Server().Get(R"(/api/rows/sync)", [this, &server](const httplib::Request&, httplib::Response& res) {
                Serve(server, 1, res);
            });
            server.Server().Get(R"(/api/rows/page/(\d+))", [this, &server](const httplib::Request& req, httplib::Response& res) {
                Serve(server, std::stoi(req.matches[1]), res);
            });
            server.Server().Get(R"(/api/rows/([0-9a-f-]+))", [](const httplib::Request& req, httplib::Response& res) {
                res.set_content(R"({"Id":")" + std::string(req.matches[1]) + R"(","version":7,"name":"got"})",
                                "application/json");
            });
            server.Server().Put(R"(/api/rows/([0-9a-f-]+))", [](const httplib::Request& req, httplib::Response& res) {
                res.set_content(req.body, "application/json");
            });
            server.Server().Post(R"(/api/rows)", [](const httplib::Request& req, httplib::Response& res) {
                res.set_content(req.body, "application/json");
            });
            server.Server().Delete(R"(/api/rows/([0-9a-f-]+))",
                                   [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        })
    {
    }

    // The position in the list is the page number, counted from 1. The lock is needed because
    // requests are answered on the server's own threads.
    void SetPages(std::vector<std::string> pages)
    {
        std::lock_guard guard(_mutex);
        _pages = std::move(pages);
    }
    [[nodiscard]] LocalHttpServer& Server() { return _server; }

    //! A page of `count` rows named "p{page}r{i}"; `next` 0 means no next link.
    static std::string Page(int page, int last, int count, std::optional<qint64> maxVersion, int next,
                            const std::string& nextBase = "{base}")
    {
        // Page(1, 3, 2, 17, 2) gives the rows p1r0 and p1r1, last_page 3, max_version 17 and a
        // link to page 2. The per_page and total values are fixed and don't follow the arguments.
        std::string rows;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                rows += ",";
            rows += R"({"Id":")" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()
                + R"(","version":1,"name":"p)" + std::to_string(page) + "r" + std::to_string(i) + R"("})";
        }
        std::string body = R"({"data":[)" + rows + R"(],"current_page":)" + std::to_string(page)
            + R"(,"last_page":)" + std::to_string(last) + R"(,"per_page":2,"total":6)";
        if (maxVersion)
            body += R"(,"max_version":)" + std::to_string(*maxVersion);
        // Nothing stands between the base and "api", so a base has to end with a slash.
        body += R"(,"next_page_url":)"
            + (next > 0 ? "\"" + nextBase + "api/rows/page/" + std::to_string(next) + "\"" : std::string("null"));
        return body + "}";
    }

private:
    void Serve(LocalHttpServer& server, int page, httplib::Response& res)
    {
        std::string body;
        {
            std::lock_guard guard(_mutex);
            if (page < 1 || page > int(_pages.size())) {
                res.status = 404;
                return;
            }
            body = _pages[std::size_t(page - 1)];
        }
        const std::string base = server.BaseUrl().toStdString();
        // The search starts over after each replacement; it comes to an end because the address
        // put in doesn't contain "{base}" itself.
        for (std::size_t at = body.find("{base}"); at != std::string::npos; at = body.find("{base}"))
            body.replace(at, 6, base);
        res.set_content(body, "application/json");
    }

    // The server comes last, so it is built after the mutex and the pages its handlers use, and
    // destroyed before them.
    std::mutex _mutex;
    std::vector<std::string> _pages;
    LocalHttpServer _server;
};

//! Records what it is handed; may fail or cancel on a given page.
class RecordingHandler final : public IEntityFetchedHandler<RemoteRow>
{
public:
    std::vector<std::pair<int, int>> Counts;
    QStringList Names;
    int FailOnPage = 0;
    int CancelOnPage = 0;
    std::stop_source* Cancel = nullptr;

    void UpdateCount(std::int32_t current, std::int32_t total) override { Counts.emplace_back(current, total); }
    QCoro::Task<void> EntityFetched(std::shared_ptr<RemoteRow> row, std::stop_token) override
    {
        Names << row->Name;
        co_return;
    }
    QCoro::Task<void> EntitiesFetched(std::vector<std::shared_ptr<RemoteRow>> rows, std::stop_token ct) override
    {
        // UpdateCount comes before the rows of its page, so the number of counts is the number of
        // the page in hand, from 1. That is why 0 in FailOnPage or CancelOnPage switches them off.
        const int page = int(Counts.size());
        if (page == FailOnPage)
            throw Common::System::InvalidOperationException(QStringLiteral("disk full"));
        for (auto& row : rows) {
            QCoro::Task<void> one = EntityFetched(row, ct);
            co_await std::move(one);
        }
        // The stop is asked for after the rows are noted, so the cancelling page itself still
        // counts as handed over in full.
        if (page == CancelOnPage && Cancel)
            Cancel->request_stop();
    }
};

class RemoteAdapterTest : public ::testing::Test
{
protected:
    // The base address is read from the running server, so server is declared, and thus built,
    // before the adapter.
    RemoteAdapterTest()
    {
        auto http = std::make_shared<Common::Net::Http::HttpClient>(std::make_shared<Common::Net::Http::QtClientHandler>());
        http->SetBaseAddress(QUrl(server.Server().BaseUrl()));
        adapter = std::make_shared<RemoteAdapter<RemoteRow>>(
            std::make_shared<Common::Net::Http::JsonHttpClient>(nullptr, http), QStringLiteral("api/rows"));
    }

    [[nodiscard]] std::size_t PageRequests()
    {
        std::size_t count = 0;
        for (const auto& request : server.Server().Requests())
            count += request.Method == "GET" ? 1 : 0;
        return count;
    }

    PagedServer server;
    std::shared_ptr<RemoteAdapter<RemoteRow>> adapter;
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
};

} // namespace

TEST_F(RemoteAdapterTest, PagesAreHandedOverInOrderAndTheHighestVersionIsReported)
{
    server.SetPages({PagedServer::Page(1, 3, 2, 17, 2), PagedServer::Page(2, 3, 2, 25, 3),
                     PagedServer::Page(3, 3, 2, 21, 0)});
    // The middle page has the highest max_version: 17, 25 and 21 give 25, so neither the first nor
    // the last page's value would pass.
    EXPECT_EQ(WaitFor(adapter->FetchAllEntitiesAfterVersion(10, handler, {})), 25);
    EXPECT_EQ(handler->Counts, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(handler->Names, (QStringList{"p1r0", "p1r1", "p2r0", "p2r1", "p3r0", "p3r1"}));
    const auto requests = server.Server().Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Path, "/api/rows/sync");
}

TEST_F(RemoteAdapterTest, AnEmptyFirstPageKeepsTheVersionAndHandsNothingOver)
{
    // No max_version is sent here, which is accepted as there are no rows. The result is then the
    // version the fetch started from: 0 for a full fetch, 12 for the other.
    server.SetPages({R"({"data":[],"current_page":1,"last_page":1,"next_page_url":null})"});
    EXPECT_EQ(WaitFor(adapter->FetchAllEntities(handler, {})), 0);
    EXPECT_EQ(WaitFor(adapter->FetchAllEntitiesAfterVersion(12, handler, {})), 12);
    EXPECT_TRUE(handler->Counts.empty());
}

TEST_F(RemoteAdapterTest, BrokenPagesFailTheFetch)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> pages;
        std::size_t pagesHandedOver;
    };
    // The last number shows when a fault is noticed. Rows without max_version fail before they go
    // out, so 0; a good page 1 whose successor is malformed or, as with the link to page 7,
    // answered with 404 has been handed over already, so 1.
    const std::vector<Case> cases = {
        {"data null on the first page", {R"({"data":null,"current_page":1})"}, 0},
        {"data missing on a later page", {PagedServer::Page(1, 2, 2, 3, 2), R"({"current_page":2})"}, 1},
        {"rows without max_version", {PagedServer::Page(1, 1, 2, std::nullopt, 0)}, 0},
        {"a reply that is no page", {R"([1,2])"}, 0},
        {"a next page that fails", {PagedServer::Page(1, 3, 2, 3, 7)}, 1},
    };
    for (const Case& c : cases) {
        server.SetPages(c.pages);
        handler = std::make_shared<RecordingHandler>();
        const auto failure = WaitFor(Lumivast::Testing::FailureOf(adapter->FetchAllEntitiesAfterVersion(1, handler, {})));
        EXPECT_TRUE(failure.exception) << c.name;
        EXPECT_EQ(handler->Counts.size(), c.pagesHandedOver) << c.name;
    }
}

TEST_F(RemoteAdapterTest, ANextLinkToAnotherServerIsRefusedBeforeItIsRequested)
{
    LocalHttpServer other([](LocalHttpServer& s) {
        s.Server().Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"data":[]})", "application/json");
        });
    });
    server.SetPages({PagedServer::Page(1, 2, 2, 5, 2, other.BaseUrl().toStdString())});
    const auto failure = WaitFor(Lumivast::Testing::FailureOf(adapter->FetchAllEntities(handler, {})));
    ASSERT_TRUE(Lumivast::Testing::Holds<Common::System::InvalidOperationException>(failure)) << failure.Message().toStdString();
    EXPECT_TRUE(failure.Message().contains(QStringLiteral("not on the server")));
    EXPECT_TRUE(other.Requests().empty());
    EXPECT_EQ(handler->Counts.size(), 1u); // the page fetched from the own server was handed over
}

TEST_F(RemoteAdapterTest, ANextLinkBackToAPageAlreadyReadFailsTheFetchInsteadOfLoopingForEver)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> pages;
        std::size_t pagesRequested;
    };
    // The first case asks for pages 1 and 2 and then meets the link from 2 to 2; the second asks
    // for 1, 2 and 3 and meets the link from 3 to 2. The repeated address is refused before it is
    // requested, which leaves 2 and 3 requests.
    const std::vector<Case> cases = {
        {"a page that links to itself", {PagedServer::Page(1, 3, 2, 3, 2), PagedServer::Page(2, 3, 2, 4, 2)}, 2},
        {"a later page that links back",
         {PagedServer::Page(1, 3, 2, 3, 2), PagedServer::Page(2, 3, 2, 4, 3), PagedServer::Page(3, 3, 2, 5, 2)},
         3},
    };
    for (const Case& c : cases) {
        server.SetPages(c.pages);
        // The server keeps its requests across the cases; without this the second count would
        // include those of the first.
        server.Server().ClearRequests();
        handler = std::make_shared<RecordingHandler>();
        const auto failure =
            WaitFor(Lumivast::Testing::FailureOf(adapter->FetchAllEntitiesAfterVersion(1, handler, {})), std::chrono::seconds(10));
        ASSERT_TRUE(Lumivast::Testing::Holds<Common::System::InvalidOperationException>(failure))
            << c.name << ": " << failure.Message().toStdString();
        EXPECT_TRUE(failure.Message().contains(QStringLiteral("was read before"))) << failure.Message().toStdString();
        EXPECT_EQ(PageRequests(), c.pagesRequested) << c.name << ": no page is asked for twice";
    }
}

TEST_F(RemoteAdapterTest, AFailingWriterStopsTheFetcherAndItsFailureSurfaces)
{
    std::vector<std::string> pages;
    for (int page = 1; page <= 8; ++page)
        pages.push_back(PagedServer::Page(page, 8, 2, page, page < 8 ? page + 1 : 0));
    server.SetPages(pages);
    handler->FailOnPage = 2;
    const auto failure = WaitFor(Lumivast::Testing::FailureOf(adapter->FetchAllEntities(handler, {})));
    EXPECT_EQ(failure.Message(), QStringLiteral("disk full"));
    // The writer failed on page 2: the fetcher stopped with at most two pages waiting.
    EXPECT_LE(PageRequests(), 5u);
}

TEST_F(RemoteAdapterTest, ACancellationMidStreamReportsNoVersion)
{
    server.SetPages({PagedServer::Page(1, 3, 2, 17, 2), PagedServer::Page(2, 3, 2, 25, 3),
                     PagedServer::Page(3, 3, 2, 21, 0)});
    std::stop_source cancel;
    handler->Cancel = &cancel;
    handler->CancelOnPage = 1;
    // A version returned here would claim that the later pages were handed over too, so a stopped
    // fetch ends with OperationCanceledException instead of 17 or 25.
    const auto failure = WaitFor(Lumivast::Testing::FailureOf(adapter->FetchAllEntities(handler, cancel.get_token())));
    EXPECT_TRUE(Lumivast::Testing::Holds<Common::System::OperationCanceledException>(failure));
    EXPECT_EQ(handler->Counts.size(), 1u);
}

TEST_F(RemoteAdapterTest, SingleRowsUseTheRowPaths)
{
    auto row = std::make_shared<RemoteRow>(RemoteRow{QUuid::createUuid(), 3, QStringLiteral("mine")});
    // The row paths use the id without braces, as the server's pattern accepts just hex digits and
    // hyphens.
    const QString id = row->Id.toString(QUuid::WithoutBraces);
    EXPECT_EQ(WaitFor(adapter->Insert(row, {}))->Name, QStringLiteral("mine"));
    EXPECT_EQ(WaitFor(adapter->Update(row, {}))->Id, row->Id);
    EXPECT_TRUE(WaitFor(adapter->Delete(row, {})));
    EXPECT_EQ(WaitFor(adapter->FetchEntity(row->Id, {}))->Version, 7);
    std::vector<std::pair<std::string, std::string>> calls;
    for (const auto& request : server.Server().Requests())
        calls.emplace_back(request.Method, request.Path);
    const std::string path = "/api/rows/" + id.toStdString();
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::string>>{
                         {"POST", "/api/rows"}, {"PUT", path}, {"DELETE", path}, {"GET", path}}));

    RemoteAdapter<RemoteRow> noPath(std::make_shared<Common::Net::Http::JsonHttpClient>(
                                        nullptr, std::make_shared<Common::Net::Http::HttpClient>(
                                                     std::make_shared<Common::Net::Http::QtClientHandler>())),
                                    QString());
    // The missing path is reported at the call itself and not through the task, hence no WaitFor.
    EXPECT_THROW((void)noPath.FetchEntity(row->Id, {}), Common::System::ArgumentNullException);
}

TEST(EntityPageTest, OnlyPlainHttpLinksAreUpgraded)
{
    EntityPage<RemoteRow> page;
    page.FirstPageUrl = QStringLiteral("http://a/1");
    page.LastPageUrl = QStringLiteral("https://a/9");
    page.NextPageUrl = QStringLiteral("HTTP://a/2");
    page.PrevPageUrl = QString();
    page.Path = QStringLiteral("http://a");
    page.MakeUrlsHttps();
    EXPECT_EQ(page.FirstPageUrl, QStringLiteral("https://a/1"));
    EXPECT_EQ(page.LastPageUrl, QStringLiteral("https://a/9"));
    EXPECT_EQ(page.NextPageUrl, QStringLiteral("HTTP://a/2"));
    EXPECT_TRUE(page.PrevPageUrl.isNull());
    EXPECT_EQ(page.Path, QStringLiteral("http://a"));
}

TEST(PageLinkPolicyTest, OnlyLinksOnTheOriginOfTheFirstRequestPass)
{
    const PageLinkPolicy https(QUrl(QStringLiteral("https://Server.example/api/x/sync")));
    EXPECT_TRUE(https.UpgradeToHttps());
    // Host case and the default port make no difference: Server.example without a port is the same
    // origin as server.example:443. The link comes back as written, not normalised.
    EXPECT_EQ(https.Checked(QStringLiteral("https://server.example:443/api/x/sync?page=2")),
              QStringLiteral("https://server.example:443/api/x/sync?page=2"));
    // These differ in scheme, host or port, or name no host at all. As an http link is refused
    // here, a page's http links have to be upgraded before they are checked.
    for (const char* refused : {"http://server.example/api/x/sync?page=2", "https://evil.example/api/x/sync",
                                "https://server.example:8443/p", "/api/x/sync?page=2", "ftp://server.example/"})
        EXPECT_THROW((void)https.Checked(QString::fromLatin1(refused)), Common::System::InvalidOperationException)
            << refused;
    const PageLinkPolicy plain(QUrl(QStringLiteral("http://127.0.0.1:8080/api/x/sync")));
    EXPECT_FALSE(plain.UpgradeToHttps());
    EXPECT_NO_THROW((void)plain.Checked(QStringLiteral("http://127.0.0.1:8080/api/x/sync?page=2")));
}

TEST(RemoteAdapterRegistryTest, AddingReplacesAndTypedLookupChecksTheType)
{
    auto client = std::make_shared<Common::Net::Http::JsonHttpClient>(
        nullptr, std::make_shared<Common::Net::Http::HttpClient>(std::make_shared<Common::Net::Http::QtClientHandler>()));
    auto first = std::make_shared<RemoteAdapter<RemoteRow>>(client, QStringLiteral("a"));
    auto second = std::make_shared<RemoteAdapter<RemoteRow>>(client, QStringLiteral("b"));
    RemoteAdapterRegistry registry;
    registry.AddRemoteAdapter<RemoteRow>(first).AddRemoteAdapter<RemoteRow>(second);
    EXPECT_EQ(registry.RemoteAdapterFor<RemoteRow>(), second);
    EXPECT_EQ(registry.RemoteAdapterFor(typeid(int)), nullptr);
    // The untyped add takes the adapter without comparing row types, so a wrong pair, here int
    // with a RemoteRow adapter, comes to light at the typed lookup. A type that was not added
    // gives null, as above.
    registry.AddRemoteAdapter(typeid(int), first);
    EXPECT_THROW((void)registry.RemoteAdapterFor<int>(), Common::System::InvalidCastException);
    // Null is refused on both ways in, through the add and through a ready-made map, so a null
    // from a lookup means that nothing is registered.
    EXPECT_THROW(registry.AddRemoteAdapter(typeid(int), nullptr), Common::System::ArgumentNullException);
    EXPECT_THROW(RemoteAdapterRegistry(RemoteAdapterRegistry::AdapterMap{{typeid(int), nullptr}}),
                 Common::System::ArgumentNullException);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote
