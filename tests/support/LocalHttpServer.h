#pragma once

#include <httplib.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Lumivast::Testing {

//! A real HTTP server on 127.0.0.1 at an ephemeral port, serving from a thread of its own for the
//! life of the object. The routes are given to the constructor (they must not change while the
//! server runs); every request that reached a route is recorded.
class LocalHttpServer
{
public:
    struct RecordedRequest
    {
        std::string Method;
        std::string Path;
        std::string Body;
        httplib::Headers Headers;

        [[nodiscard]] std::string Header(const std::string& name) const;
        [[nodiscard]] bool HasHeader(const std::string& name) const;
    };

    //! routes installs the routes on Server(); they may use SleepUnlessStopping of this server.
    explicit LocalHttpServer(const std::function<void(LocalHttpServer&)>& routes);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    [[nodiscard]] httplib::Server& Server() noexcept { return _server; }
    [[nodiscard]] int Port() const noexcept { return _port; }
    //! "http://127.0.0.1:{port}/"
    [[nodiscard]] QString BaseUrl() const;
    //! BaseUrl followed by the path (without its leading "/").
    [[nodiscard]] QString Url(const QString& path) const;

    [[nodiscard]] std::vector<RecordedRequest> Requests() const;
    void ClearRequests();

    //! Sleeps for the span in small steps; returns early when the server is stopping, so a slow
    //! route never holds up the end of a test.
    void SleepUnlessStopping(std::chrono::milliseconds span) const;

    //! The gzip form of the bytes.
    [[nodiscard]] static std::string Gzip(const std::string& bytes);
    //! The raw deflate (zlib) form of the bytes.
    [[nodiscard]] static std::string Deflate(const std::string& bytes);

private:
    httplib::Server _server;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
    mutable std::mutex _mutex;
    std::vector<RecordedRequest> _requests;
};

} // namespace Lumivast::Testing
