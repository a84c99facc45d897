/*
 * Routes for real local HTTP servers, and a fixture that starts a pair of them, so that client
 * code is tested over actual connections. InstallRoutes fills a server with endpoints that answer
 * a chosen status, compress, stall, redirect, break off or echo. The fixture passes it to both
 * servers when a suite starts and empties their request records before a test runs, so what a test
 * reads back from them is its own traffic. A test takes a client from MakeClient, sends relative
 * paths with it and blocks on the returned task through Wait.
 */
#pragma once

#include "tests/support/AsyncTest.h"
#include "tests/support/LocalHttpServer.h"

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"

#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Lumivast::Common::Net::Http::Testing {

using Lumivast::Testing::LocalHttpServer;

//! The routes of the local servers of the HTTP tests.
inline void InstallRoutes(LocalHttpServer& local)
{
    httplib::Server& server = local.Server();
    // "/status/404" answers 404 with the body "status 404" (none for 204 and 304); no Location, so
    // a 3xx reaches the caller as it is.
    server.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        // The pattern lets only digits through, so std::stoi finds a number here; it still has to
        // fit an int.
        response.status = std::stoi(request.matches[1]);
        if (response.status != 204 && response.status != 304)
            response.set_content("status " + request.matches[1].str(), "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("missing", "text/plain");
    });
    server.Get("/empty404", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
    });
    server.Get("/text", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("plain text \xC3\xA4", "text/plain; charset=utf-8");
    });
    server.Get("/gzip", [](const httplib::Request&, httplib::Response& response) {
        // The body is compressed by hand and must decode to 2006 bytes: 2000 times 'g' and then
        // "zipped". The header set below is what tells the client to decode it.
        response.set_content(LocalHttpServer::Gzip(std::string(2000, 'g') + "zipped"), "application/octet-stream");
        response.set_header("Content-Encoding", "gzip");
    });
    server.Get("/deflate", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(LocalHttpServer::Deflate(std::string(2000, 'd') + "deflated"), "application/octet-stream");
        response.set_header("Content-Encoding", "deflate");
    });
    server.Get("/large", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(100000, 'x'), "application/octet-stream");
    });
    // Announces 100 bytes, sends 10 and closes the connection.
    server.Get("/truncated", [](const httplib::Request&, httplib::Response& response) {
        // The first call comes with offset 0, writes ten bytes and returns true. The next comes
        // with offset 10 and returns false, which makes httplib give up the response with 90 bytes
        // outstanding.
        response.set_content_provider(100, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset == 0)
                sink.write("0123456789", 10);
            return offset == 0;
        });
    });
    server.Get("/slow", [&local](const httplib::Request&, httplib::Response& response) {
        // The handler holds the server by reference, so the object given to InstallRoutes must
        // outlive its routes.
        local.SleepUnlessStopping(std::chrono::seconds(5));
        response.set_content("late", "text/plain");
    });
    // "/redirect?to=URL" answers 302 to URL.
    server.Get("/redirect", [](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect(request.get_param_value("to"), 302);
    });
    server.Get("/target", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("target", "text/plain");
    });
    server.Get("/api/item", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"name":"mould","count":3,"note":null})", "application/json");
    });
    server.Get("/api/broken", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"name":)", "application/json");
    });
    // Answers the request body with the given status ("/echo/201"), under the request's type.
    const auto echo = [](const httplib::Request& request, httplib::Response& response) {
        // For "/echo" the optional group takes no part in the match and the status is 200; for
        // "/echo/201" it holds "201".
        response.status = request.matches[1].matched ? std::stoi(request.matches[1]) : 200;
        if (response.status != 204)
            response.set_content(request.body, request.get_header_value("Content-Type").c_str());
    };
    // The outer group is non-capturing, which keeps the number at matches[1], where the handler
    // looks for it.
    server.Post(R"(/echo(?:/(\d+))?)", echo);
    server.Put(R"(/echo(?:/(\d+))?)", echo);
    server.Delete(R"(/echo(?:/(\d+))?)", echo);
}

//! Two local servers, started once for the suite: `server` and `other`, a second origin.
class HttpServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Fixtures derived from this class share these statics. Suites run one after another, so
        // each gets fresh servers here after the previous suite has released its own.
        server = std::make_unique<LocalHttpServer>(InstallRoutes);
        other = std::make_unique<LocalHttpServer>(InstallRoutes);
    }
    static void TearDownTestSuite()
    {
        server.reset();
        other.reset();
    }
    void SetUp() override
    {
        // Tests read Requests().back(), so records left by an earlier test could pass for their
        // own.
        server->ClearRequests();
        other->ClearRequests();
    }

    //! A client over a new platform handler with the server as its base address.
    static HttpClientPtr MakeClient(std::shared_ptr<QtClientHandler> handler = std::make_shared<QtClientHandler>())
    {
        // The default argument is evaluated per call, so clients made without an argument do not
        // share a handler.
        auto client = std::make_shared<HttpClient>(std::move(handler));
        client->SetBaseAddress(QUrl(server->BaseUrl()));
        return client;
    }

    // Null outside the span from SetUpTestSuite to TearDownTestSuite, so MakeClient must not be
    // called from static initialisers.
    static inline std::unique_ptr<LocalHttpServer> server;
    static inline std::unique_ptr<LocalHttpServer> other;
};

// Blocks until the task is done and hands back its result. An exception from the task comes out of
// this call, which the EXPECT_THROW and try blocks of the tests depend on.
template <typename T>
T Wait(QCoro::Task<T> task)
{
    return Lumivast::Testing::WaitFor(std::move(task));
}

} // namespace Lumivast::Common::Net::Http::Testing
