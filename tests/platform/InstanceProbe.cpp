// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in launch of the editor for the single-instance tests.
//
//   instance_probe <folder> [argument...]
//       Claims the single instance in <folder> with the arguments. Handed over: exit 10. Unavailable:
//       the problem on standard error, exit 11. First: prints "first", then one line per argument list
//       received (the arguments joined by '|'), until standard input ends; exit 0.
//   instance_probe --raw <socket> [argument...]
//       Connects to <socket> with no checks, sends the arguments' message and waits for the answer:
//       exit 0 when it is confirmed, 12 when not.
#include "platform/HandOffMessage.h"
#include "platform/SingleInstance.h"

#include <poll.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int raw_send(const std::string& path, const std::vector<std::string>& arguments)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::cerr << "connect: " << std::strerror(errno) << "\n";
        return 12;
    }
    const std::string message = qoru::platform::hand_off::encode(arguments);
    if (::send(fd, message.data(), message.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(message.size())) {
        return 12;
    }
    ::shutdown(fd, SHUT_WR);
    char answer = 0;
    pollfd watched { fd, POLLIN, 0 };
    if (::poll(&watched, 1, 5000) == 1 && ::recv(fd, &answer, 1, 0) == 1 && answer == 'K') {
        return 0;
    }
    return 12;
}

} // namespace

int main(int argc, char** argv)
{
    // Standard output carries the answers the tests read; the log goes to standard error.
    spdlog::set_default_logger(spdlog::stderr_logger_mt("probe"));
    if (argc < 2) {
        std::cerr << "usage: instance_probe <folder> [argument...] | --raw <socket> [argument...]\n";
        return 2;
    }
    if (std::string(argv[1]) == "--raw") {
        return argc < 3 ? 2 : raw_send(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    auto claim = qoru::platform::claim_instance(
        arguments,
        [](std::vector<std::string> received) {
            std::string line;
            for (std::size_t i = 0; i < received.size(); ++i) {
                line += (i ? "|" : "") + received[i];
            }
            std::cout << line << std::endl;
        },
        argv[1]);
    switch (claim.outcome) {
    case qoru::platform::InstanceClaim::Outcome::handedOver:
        return 10;
    case qoru::platform::InstanceClaim::Outcome::unavailable:
        std::cerr << claim.problem << "\n";
        return 11;
    case qoru::platform::InstanceClaim::Outcome::first:
        break;
    }
    std::cout << "first" << std::endl;
    char ignored[64];
    while (::read(0, ignored, sizeof ignored) > 0) { }
    return 0;
}
