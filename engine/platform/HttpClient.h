#pragma once
// HTTP GET through libcurl, off the main thread. Requests run concurrently on one worker thread
// (a curl multi loop); each result is posted to the main-thread queue, so callbacks always run on
// the main thread, at the next Drain, and never inside Get.
//
// Destroying the client aborts every transfer still running (it does not wait for time-outs) and
// joins the worker; those requests report an "aborted" failure if the queue still runs.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/MainThreadQueue.h"

namespace engine {

struct HttpResult {
    bool ok = false;      // the transfer completed with a 2xx status
    long statusCode = 0;  // the last response's status; 0 when none arrived
    std::string body;
    std::string error;  // empty when ok; otherwise what went wrong, e.g. "HTTP 404", "timed out: ..."
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    // `isOffline`, asked (on the calling thread) at every Get, forces requests to fail at once with
    // the error "offline", without touching the network. Empty means never offline.
    explicit HttpClient(std::shared_ptr<MainThreadQueue> mainThread, std::function<bool()> isOffline = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends a GET. Only http and https addresses are fetched; any other gives a failed result.
    // Redirects are followed (up to 5, http and https only). `timeoutSeconds` bounds the whole
    // transfer; 0 or less means no limit. Call from the main thread.
    void Get(const std::string& url, double timeoutSeconds, Callback callback);

    // Requests sent and not yet finished (their results may still be waiting in the queue).
    int inFlightCount() const;

private:
    class Worker;
    std::shared_ptr<MainThreadQueue> mainThread_;
    std::function<bool()> isOffline_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine
