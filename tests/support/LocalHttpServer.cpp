/*
 * Runs an HTTP server on its own thread between constructor and destructor and keeps a copy of the
 * requests it handled. Routes go in before the port is bound, and the constructor returns once the
 * server is running. The request list is shared between threads and touched only under the mutex.
 */
#include "tests/support/LocalHttpServer.h"

#include "tools/ReferenceServer/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Lumivast::Testing {

namespace {

bool EqualsIgnoringCase(const std::string& left, const std::string& right)
{
    return left.size() == right.size()
        && std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char can hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(a))
                   == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

// Gives the first match; an empty result can also mean an empty value, which HasHeader tells
// apart.
std::string LocalHttpServer::RecordedRequest::Header(const std::string& name) const
{
    for (const auto& [key, value] : Headers) {
        if (EqualsIgnoringCase(key, name))
            return value;
    }
    return {};
}

bool LocalHttpServer::RecordedRequest::HasHeader(const std::string& name) const
{
    for (const auto& [key, value] : Headers) {
        if (EqualsIgnoringCase(key, name))
            return true;
    }
    return false;
}

LocalHttpServer::LocalHttpServer(const std::function<void(LocalHttpServer&)>& routes)
{
    routes(*this);
    _server.set_keep_alive_timeout(1);
    // Recorded before the reply is written, so a client that got its reply finds its request.
    _server.set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(_mutex);
        _requests.push_back(RecordedRequest{request.method, request.path, request.body, request.headers});
    });
    _port = _server.bind_to_any_port("127.0.0.1");
    // Thrown before the thread exists: the destructor does not run after this, so nothing would
    // join it.
    if (_port <= 0)
        throw std::runtime_error("The local HTTP server could not bind to 127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // stop() only acts on a running server, so destroying the object earlier could leave join
    // waiting forever.
    while (!_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer()
{
    // Set first, so that routes in SleepUnlessStopping wake within a step or so and do not hold up
    // the join.
    _stopping = true;
    _server.stop();
    if (_thread.joinable())
        _thread.join();
}

QString LocalHttpServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(_port);
}

QString LocalHttpServer::Url(const QString& path) const
{
    return BaseUrl() + (path.startsWith(u'/') ? path.mid(1) : path);
}

std::vector<LocalHttpServer::RecordedRequest> LocalHttpServer::Requests() const
{
    std::lock_guard lock(_mutex);
    return _requests;
}

void LocalHttpServer::ClearRequests()
{
    std::lock_guard lock(_mutex);
    _requests.clear();
}

void LocalHttpServer::SleepUnlessStopping(std::chrono::milliseconds span) const
{
    const auto end = std::chrono::steady_clock::now() + span;
    // Whole steps can overshoot: a span of 12 ms takes three, about 15 ms.
    while (!_stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

std::string LocalHttpServer::Gzip(const std::string& bytes)
{
    // 15 is zlib's largest window; adding 16 selects the gzip wrapper.
    return ReferenceServer::Compression::Deflate(bytes, Z_BEST_COMPRESSION, 15 + 16);
}

std::string LocalHttpServer::Deflate(const std::string& bytes)
{
    // Without the 16 the data gets the zlib wrapper, which HTTP calls "deflate".
    return ReferenceServer::Compression::Deflate(bytes, Z_BEST_COMPRESSION, 15);
}

} // namespace Lumivast::Testing
