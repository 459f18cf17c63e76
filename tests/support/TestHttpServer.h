#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (an ephemeral port) that stands in for the internet in tests.
// Each path answers with a scripted response: a status, a body, extra headers and an optional
// delay before answering (a delay longer than the client's time-out makes a server that accepts
// and never answers). Paths without a handler answer 404. Every connection is served on its own
// thread, so handlers must be thread-safe.
//
//   TestHttpServer server;
//   ASSERT_TRUE(server.Start());
//   server.SetResponse("/ok", {200, "hello"});
//   http.Get(server.Url("/ok"), 1.0, ...);
//   EXPECT_EQ(server.RequestCount("/ok"), 1);

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class TestHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;   // without the query
        std::string query;  // after '?', empty when none
    };

    struct Response {
        using Headers = std::vector<std::pair<std::string, std::string>>;
        Response(int status = 200, std::string body = {}, double delaySeconds = 0, Headers headers = {})
            : status(status),
              body(std::move(body)),
              delaySeconds(delaySeconds),
              headers(std::move(headers)) {}

        int status;
        std::string body;
        double delaySeconds;  // wait this long before answering; Stop() cuts the wait short
        Headers headers;      // extra headers, e.g. {"Location", "/elsewhere"}
    };

    using Handler = std::function<Response(const Request&)>;

    TestHttpServer() = default;
    ~TestHttpServer() { Stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Binds and starts serving; false (with the reason on stderr) when the socket cannot be set up.
    bool Start();
    // Closes the listening socket, ends delayed answers without answering, joins every thread.
    void Stop();

    void SetHandler(const std::string& path, Handler handler);
    // The same response for every request of `path`.
    void SetResponse(const std::string& path, Response response);

    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>".
    std::string Url(const std::string& path) const;
    // Requests received for `path` (counted on arrival, before any delay).
    int RequestCount(const std::string& path) const;

private:
    void AcceptLoop();
    void Serve(int connection);

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};  // a byte on the pipe ends the accept loop
    int port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, int> counts_;
    std::vector<std::thread> connections_;
    std::vector<int> openConnections_;
};

// A URL on 127.0.0.1 whose port nothing listens on: requests to it fail to connect.
std::string ClosedLoopbackUrl(const std::string& path = "/");

}  // namespace testsupport
