#include "tests/tools/ReferenceServer/ServerFixture.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ReferenceServer::Testing {
namespace {

using ConnectionTest = ServerFixture;

//! The TCP_NODELAY setting of each connected IPv4 socket of this process whose local port is
//! `port`: the server's ends of the connections it accepted (the server runs in this process).
std::vector<int> NoDelayOfAcceptedConnections(int port)
{
    std::vector<int> settings;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        struct stat info{};
        if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode))
            continue;
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET
            || ntohs(local.sin_port) != port)
            continue;
        sockaddr_in peer{};
        length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
            continue; // the listening socket
        int on = 0;
        socklen_t size = sizeof on;
        if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &size) == 0)
            settings.push_back(on);
    }
    return settings;
}

// The library writes a reply's header and body separately; with Nagle's algorithm on, the body
// of every reply after the first on a kept-open connection waits for the client's delayed
// acknowledgement of the header.
TEST_F(ConnectionTest, AcceptedConnectionsSendWithNaglesAlgorithmOff)
{
    client->set_keep_alive(true);
    for (int n = 0; n < 2; ++n)
        ASSERT_EQ(client->Get("/api/product-data/sync")->status, 200);

    const std::vector<int> settings = NoDelayOfAcceptedConnections(server->Port());
    ASSERT_FALSE(settings.empty()) << "the kept-open connection was not found";
    for (const int on : settings)
        EXPECT_NE(on, 0);
}

} // namespace
} // namespace ReferenceServer::Testing
