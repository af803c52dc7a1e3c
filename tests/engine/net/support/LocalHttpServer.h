/*
 * Serves canned answers on a loopback port from one background thread. The constructor binds,
 * listens and starts run(), which polls for a connection or a byte on the m_wake pipe and passes
 * connections to serve(). serve() reads one request, logs it and answers from the route table, one
 * connection at a time. Routes, counts and the log are shared with test threads under m_mutex.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A small HTTP/1.1 server on 127.0.0.1 (ephemeral port) for network tests: canned answers per
// path, a stall mode that reads the request and never answers, and a log of requests.
// Header-only so that every test area that downloads can use it.
class LocalHttpServer {
public:
    // With stall set, status and body are not used.
    struct Route {
        int status = 200;
        std::string body;
        bool stall = false;
    };

    LocalHttpServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listen < 0)
            throw std::runtime_error("socket");
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so servers running side by side do not collide.
        // getsockname() below reads the choice back.
        address.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listen, 16) != 0) {
            ::close(m_listen);
            throw std::runtime_error("bind/listen");
        }
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        if (::pipe(m_wake) != 0)
            throw std::runtime_error("pipe");
        // Started last, because run() uses m_listen and m_wake as soon as it begins.
        m_thread = std::thread([this] { run(); });
    }

    // Wakes the thread, joins it, and only then closes descriptors: until the join, the thread may
    // still poll them or add to m_held.
    ~LocalHttpServer()
    {
        // The value is irrelevant and the byte is never read, so the pipe stays readable for
        // whichever poll looks next, in serve() or in run().
        const char byte = 'x';
        (void)!::write(m_wake[1], &byte, 1);
        m_thread.join();
        for (int fd : m_held)
            ::close(fd);
        ::close(m_listen);
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }

    // The thread holds this object's address and the descriptors have one owner, so copying is
    // ruled out.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Replaces an earlier route for the same path. It may be called while the server runs.
    void setRoute(const std::string& path, Route route)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes[path] = std::move(route);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    // Requests received for path so far (unknown paths are answered 404).
    int requestCount(const std::string& path) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_counts.find(path);
        return it == m_counts.end() ? 0 : it->second;
    }

    // path is the request target as sent, including a query string if there is one.
    struct Received {
        std::string method, path, body;
    };
    std::vector<Received> received() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

private:
    void run()
    {
        for (;;) {
            pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                continue;
            // Checked before the listening socket, so a stop wins over a waiting connection.
            if (fds[1].revents)
                return;
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept(m_listen, nullptr, nullptr);
                if (fd >= 0 && !serve(fd))
                    return;
            }
        }
    }

    // Reads one request and answers it; false when the server is asked to stop meanwhile.
    bool serve(int fd)
    {
        std::string data;
        size_t headerEnd = std::string::npos;
        // Stays 0 without a Content-Length header, so such a request is complete at the blank
        // line.
        size_t contentLength = 0;
        for (;;) {
            // With the blank line found at 60 and a Content-Length of 7, the request is complete
            // at 60 + 4 + 7 = 71 bytes.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength)
                break;
            // The pipe is watched here too; otherwise a client that connects and sends nothing
            // would block the join in the destructor.
            pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                continue;
            if (fds[1].revents) {
                ::close(fd);
                return false;
            }
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // The client closed or the read failed: the partial request is not logged, and the
            // server carries on.
            if (n <= 0) {
                ::close(fd);
                return true;
            }
            data.append(buffer, static_cast<size_t>(n));
            if (headerEnd == std::string::npos) {
                // Searches all the data so far, so a separator split between two reads is still
                // found.
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    // Header names are case-insensitive. Lowering keeps the length, so the
                    // position also fits data; 15 is the length of "content-length:", and stoul
                    // skips the space after it.
                    const size_t at = lowered(data.substr(0, headerEnd)).find("content-length:");
                    if (at != std::string::npos)
                        contentLength = std::stoul(data.substr(at + 15));
                }
            }
        }
        Received request;
        // For "POST /submit HTTP/1.1" the spaces are at 4 and 12, so the path starts at 5 and has
        // 12 - 4 - 1 = 7 characters.
        const size_t space1 = data.find(' ');
        const size_t space2 = data.find(' ', space1 + 1);
        request.method = data.substr(0, space1);
        request.path = data.substr(space1 + 1, space2 - space1 - 1);
        request.body = data.substr(headerEnd + 4, contentLength);

        Route route{404, "not found", false};
        {
            // Logged before the reply goes out, so a test that has its response also finds the
            // request here. The route is copied, which keeps the lock off the sending below.
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_counts[request.path];
            m_received.push_back(request);
            auto it = m_routes.find(request.path);
            if (it != m_routes.end())
                route = it->second;
        }
        if (route.stall) {
            m_held.push_back(fd); // never answered; closed when the server stops
            return true;
        }
        std::string reply = "HTTP/1.1 " + std::to_string(route.status) + " Canned\r\n" +
                            "Content-Length: " + std::to_string(route.body.size()) + "\r\n" +
                            "Connection: close\r\n\r\n" + route.body;
        size_t sent = 0;
        while (sent < reply.size()) {
            // send() may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a write
            // to a closed connection into an error instead of a SIGPIPE that would end the test
            // process.
            const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break; // the client gave up (a size limit, a timeout)
            sent += static_cast<size_t>(n);
        }
        ::close(fd);
        return true;
    }

    static std::string lowered(std::string text)
    {
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return text;
    }

    int m_listen = -1;
    // The thread polls the read end [0]; the destructor writes to [1].
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    std::thread m_thread;
    // Used by the server thread alone until the destructor has joined it, so it needs no lock.
    std::vector<int> m_held;
    // Guards m_routes, m_counts and m_received. Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    std::map<std::string, Route> m_routes;
    std::map<std::string, int> m_counts;
    std::vector<Received> m_received;
};

} // namespace testing_support
