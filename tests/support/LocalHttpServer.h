#pragma once
// A one-document HTTP server on 127.0.0.1 for the tests: it listens on a
// free port of the loopback interface only, answers every GET with `body`
// and `status` (or, when hanging, holds the connection without answering),
// and stops itself when destroyed. Each wait is bounded, so a test that
// goes wrong cannot leave it running.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class LocalHttpServer {
public:
    explicit LocalHttpServer(std::string body, int status = 200, bool hang = false)
        : body(std::move(body)), status(status), hang(hang) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stopping = true;
        worker.join();
        ::close(listener);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/config.json"; }
    int Requests() const { return requests; }

private:
    void Serve() {
        while (!stopping) {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0) continue;
            ++requests;
            // Read the request head (bounded), then answer or hold on.
            std::string request;
            char buffer[1024];
            for (int i = 0; i < 40 && request.find("\r\n\r\n") == std::string::npos; ++i) {
                pollfd readable{connection, POLLIN, 0};
                if (::poll(&readable, 1, 50) <= 0) continue;
                ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            if (hang) {
                for (int i = 0; i < 100 && !stopping; ++i) ::usleep(50'000);  // at most 5 s
            } else {
                std::string answer = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n"
                                     "Content-Length: " + std::to_string(body.size()) +
                                     "\r\nConnection: close\r\n\r\n" + body;
                ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
            ::close(connection);
        }
    }

    std::string body;
    int status;
    bool hang;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    std::thread worker;
};

}  // namespace testsupport
