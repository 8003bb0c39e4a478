// SPDX-License-Identifier: GPL-3.0-or-later
// A simulated service that goes while clients keep connecting: every connection that meets it
// closing gets its reply or is refused or closed, and nothing of the service runs once it is gone.
#include "cloud/ClientConfig.h"
#include "cloud/SimService.h"
#include "cloud/TestCertificateAuthority.h"
#include "support/Deadlines.h"

#include <cpprest/http_client.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qoru::sim {
namespace {

using namespace std::chrono_literals;

// Opens a TCP connection to 127.0.0.1:`port`, sends a request in plain text, which fails the TLS
// handshake, and waits, at most `patience`, until the service hangs up; whether the connection was made.
bool connect_without_tls(std::uint16_t port, std::chrono::milliseconds patience)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (connected) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience);
        const timeval timeout { static_cast<time_t>(seconds.count()),
            static_cast<suseconds_t>(std::chrono::microseconds(patience - seconds).count()) };
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        static constexpr char request[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (::send(fd, request, sizeof(request) - 1, MSG_NOSIGNAL) > 0) {
            char buffer[256];
            while (::recv(fd, buffer, sizeof(buffer), 0) > 0) {
            }
        }
    }
    ::close(fd);
    return connected;
}

// Connections that keep coming, from bare TCP clients and from HTTPS clients, while the service is
// destroyed. The bare ones, each made as soon as the service hung up on the last, land in the accept
// path at every stage of the closing; the HTTPS ones show whether a request the service answered had its reply
// reach the client.
TEST(SimServiceTeardownTest, ClientsConnectingWhileTheServiceGoesGetARefusalOrTheirReply)
{
    TestCertificateAuthority certificates;
    web::http::client::http_client_config config;
    connect::trust_ca_file(config, certificates.caFile());
    constexpr int rounds = 20;
    constexpr int bareClients = 4;
    constexpr int httpsClients = 2;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::atomic<int> answered { 0 };
        auto service = std::make_unique<SimService>("closing", certificates, [&](const RecordedRequest&) {
            ++answered;
            return ScriptedReply::empty(204);
        });
        const std::uint16_t port = service->port();
        const std::string base = service->baseUri();
        std::atomic<int> connections { 0 };
        std::atomic<int> received { 0 };
        std::atomic<int> wrongReplies { 0 };
        {
            std::vector<std::jthread> clients;
            for (int i = 0; i < bareClients; ++i) {
                clients.emplace_back([&](std::stop_token stop) {
                    while (!stop.stop_requested()) {
                        if (connect_without_tls(port, qoru::test::deadline(5s))) {
                            ++connections;
                        }
                    }
                });
            }
            for (int i = 0; i < httpsClients; ++i) {
                clients.emplace_back([&](std::stop_token stop) {
                    while (!stop.stop_requested()) {
                        try {
                            web::http::client::http_client client(base, config);
                            const auto status
                                = client.request(web::http::methods::GET, "/closing").get().status_code();
                            if (status == web::http::status_codes::NoContent) {
                                ++received;
                            } else if (status != web::http::status_codes::NotFound) {
                                // 404 is the HTTP library's own answer to a request it reads while its
                                // close has already taken the service's handler away.
                                ++wrongReplies;
                            }
                        } catch (const web::http::http_exception&) {
                            // Refused, or closed by the closing service before a request got through.
                        }
                    }
                });
            }
            ASSERT_TRUE(
                qoru::test::eventually([&] { return connections >= 20 && answered >= httpsClients; }));
            service.reset();
        }
        EXPECT_EQ(wrongReplies, 0);
        EXPECT_EQ(received, answered) << "a reply the service sent never reached its client";
    }
}

} // namespace
} // namespace qoru::sim
