#pragma once
// A one-thread HTTP server on 127.0.0.1 for tests: answers each connection as told (a status, raw
// bytes, or nothing at all) and records the requests it read. Bounded: every wait has a time-out
// and the destructor stops it. Construction throws std::runtime_error when the socket cannot be
// opened or bound, so a test fails on that rather than on requests to a server that is not there.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    enum class Mode { Status, Garbage, Silent };

    LoopbackServer() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        if (listener < 0)
            throw std::runtime_error(std::string("loopback server: socket: ") + std::strerror(errno));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 8) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            const std::string why = std::strerror(errno);
            close(listener);
            throw std::runtime_error("loopback server: bind: " + why);
        }
        port = ntohs(address.sin_port);
        thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop = true;
        thread.join();
        close(listener);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/events"; }
    void Answer(Mode value, int code = 200) {
        mode = value;
        status = code;
    }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    // The body of a recorded request.
    static std::string Body(const std::string& request) {
        const auto end = request.find("\r\n\r\n");
        return end == std::string::npos ? "" : request.substr(end + 4);
    }

private:
    void Serve() {
        while (!stop) {
            pollfd waiting{listener, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0) continue;
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0) continue;
            const std::string request = Read(connection);
            {
                std::lock_guard lock(mutex);
                requests.push_back(request);
            }
            if (mode == Mode::Status) {
                const std::string reply = "HTTP/1.1 " + std::to_string(status.load()) +
                                          " X\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            } else if (mode == Mode::Garbage) {
                const std::string reply = "\x01\x02 not http at all\r\n\r\n";
                send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            } else {
                // Holds the connection until the client gives up and closes it.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
                char byte;
                while (!stop && std::chrono::steady_clock::now() < until) {
                    pollfd closed{connection, POLLIN, 0};
                    if (poll(&closed, 1, 10) > 0 && recv(connection, &byte, 1, 0) <= 0) break;
                }
            }
            close(connection);
        }
    }
    // Reads the head and as much body as its Content-Length says, within a second.
    static std::string Read(int connection) {
        std::string data;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        char buffer[4096];
        while (std::chrono::steady_clock::now() < until) {
            pollfd ready{connection, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            data.append(buffer, static_cast<size_t>(got));
            const auto head = data.find("\r\n\r\n");
            if (head == std::string::npos) continue;
            const auto length = data.find("Content-Length: ");
            const size_t body = length == std::string::npos ? 0 : std::stoul(data.substr(length + 16));
            if (data.size() >= head + 4 + body) break;
        }
        return data;
    }

    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::atomic<Mode> mode{Mode::Status};
    std::atomic<int> status{200};
    std::mutex mutex;
    std::vector<std::string> requests;
    std::thread thread;
};
