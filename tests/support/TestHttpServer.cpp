/*
 * Answers HTTP requests on loopback with scripted responses, one request per connection. Start()
 * opens a listening socket and a wake pipe, then runs AcceptLoop() on its own thread, which hands
 * each connection to a new thread in Serve(). Serve() reads the request head, counts the path,
 * copies its handler and writes the answer. The mutex guards the handlers, the counts, the
 * stopping flag and the list of open sockets. Stop() sets the flag, wakes whatever is blocked, and
 * joins the accept thread before the connection threads.
 */
#include "support/TestHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace testsupport {
namespace {

// Checked before each read, so a head can pass it by up to one 4096-byte buffer: 65536 bytes still
// allow another read, 65537 do not.
constexpr size_t kMaxRequestBytes = 64 * 1024;
// Limits each wait for more data, not the whole request.
constexpr int kReadTimeoutMs = 5000;

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            // Any other code still gives a well-formed status line, such as "HTTP/1.1 418 Status".
            return "Status";
    }
}

// One send() may take only part of the data, so the loop continues from the first unsent byte.
// MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would end
// the test process; the rest is then dropped silently.
void WriteAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// Reads up to the end of the request head; false when the client goes away or stalls.
bool ReadHead(int fd, std::string& head) {
    char buffer[4096];
    // Searches all the text gathered so far, so a blank line split over two reads is still found.
    // Body bytes that arrive with the head stay in it and are ignored.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kMaxRequestBytes) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kReadTimeoutMs) <= 0) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        head.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool TestHttpServer::Start() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // On failure, descriptors already opened stay in their members until Stop() closes them.
    if (listenFd_ < 0 || ::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        std::perror("TestHttpServer: socket");
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname() reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("TestHttpServer: bind");
        return false;
    }
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void TestHttpServer::Stop() {
    {
        // AcceptLoop() tests the flag under this same lock, so a new connection is either in the
        // list and shut down here, or sees the flag and is closed there. The sockets are only shut
        // down, because Serve() still owns and closes them.
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        // Wakes connections blocked reading a request.
        for (int fd : openConnections_)
            ::shutdown(fd, SHUT_RDWR);
    }
    stopped_.notify_all();
    // The accept loop polls without a time-out, so only this byte gets it out when no client
    // connects.
    if (wakeFds_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] ssize_t n = ::write(wakeFds_[1], &byte, 1);
    }
    // The lock must be free by now: Serve() takes it before it ends, and joining while holding it
    // would deadlock.
    if (acceptThread_.joinable()) acceptThread_.join();
    // The accept loop has ended, so the list of connection threads no longer grows.
    for (std::thread& thread : connections_)
        thread.join();
    connections_.clear();
    for (int* fd : {&listenFd_, &wakeFds_[0], &wakeFds_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void TestHttpServer::SetHandler(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    // A request already being served keeps the copy of the handler it took.
    handlers_[path] = std::move(handler);
}

void TestHttpServer::SetResponse(const std::string& path, Response response) {
    SetHandler(path, [response = std::move(response)](const Request&) { return response; });
}

std::string TestHttpServer::Url(const std::string& path) const {
    // The path is appended as it stands, so it needs its leading slash.
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int TestHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // Counts are kept without the query: "/ok?x=1" counts for "/ok".
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

void TestHttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Tested before the listening socket, so stopping wins over clients still waiting to be
        // accepted.
        if (fds[1].revents != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        // Held until the thread is stored, so Stop() cannot set the flag between the test and the
        // registration. Finished threads stay in the list until Stop() joins them.
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(connection);
            return;
        }
        openConnections_.push_back(connection);
        connections_.emplace_back([this, connection] { Serve(connection); });
    }
}

void TestHttpServer::Serve(int connection) {
    std::string head;
    if (ReadHead(connection, head)) {
        Request request;
        const size_t lineEnd = head.find("\r\n");
        const std::string line = head.substr(0, lineEnd);
        const size_t space1 = line.find(' ');
        // For "GET /ok?x=1 HTTP/1.1" the spaces are at 3 and 11, so the target is 7 characters
        // from 4, giving path "/ok" and query "x=1".
        const size_t space2 = line.find(' ', space1 + 1);
        request.method = line.substr(0, space1);
        std::string target =
            line.substr(space1 + 1, space2 == std::string::npos ? std::string::npos : space2 - space1 - 1);
        const size_t question = target.find('?');
        request.path = target.substr(0, question);
        if (question != std::string::npos) request.query = target.substr(question + 1);

        // Copied under the lock but called without it, so a handler may call the server's own
        // methods and a slow one does not block other connections.
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            ++counts_[request.path];
            auto it = handlers_.find(request.path);
            if (it != handlers_.end()) handler = it->second;
        }
        Response response = handler ? handler(request) : Response(404, "not found");
        bool answer = true;
        if (response.delaySeconds > 0) {
            std::unique_lock lock(mutex_);
            const auto delay = std::chrono::duration<double>(response.delaySeconds);
            // wait_for() returns the predicate's value: true means the server is stopping, and the
            // connection closes without an answer.
            answer = !stopped_.wait_for(lock, delay, [this] { return stopping_; });
        }
        if (answer) {
            std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " +
                               ReasonPhrase(response.status) +
                               "\r\nContent-Length: " + std::to_string(response.body.size()) +
                               "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
            // These follow the fixed headers and do not replace them.
            for (const auto& [name, value] : response.headers)
                text += name + ": " + value + "\r\n";
            text += "\r\n" + response.body;
            WriteAll(connection, text);
        }
    }
    // Removing and closing under one lock keeps Stop() from shutting down a descriptor number that
    // has since been reused.
    std::lock_guard lock(mutex_);
    std::erase(openConnections_, connection);
    ::close(connection);
}

// Binds to a port the kernel picks, notes its number and closes the socket without ever listening
// on it.
std::string ClosedLoopbackUrl(const std::string& path) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

}  // namespace testsupport
