#pragma once
// HTTP GET through libcurl, off the main thread, or through a local stand-in. Requests run
// concurrently on one worker thread (a curl multi loop); callbacks always run on the main thread,
// never inside Get.
//
// When is a result applied? Without a clock (windowed runs), at the first main-thread drain after
// it arrives. With a clock (headless runs, whose clocks are simulated), at a fixed moment of that
// clock: `latencySeconds` after the request was sent, in the order the requests were sent, applied
// by DeliverDue once a frame. An answer that comes sooner in real time is held until then; one
// still in flight at its moment is waited for (the frame waits, in real time, up to the request's
// time-out); a time-out is applied at send time + time-out. So two runs with the same input apply
// the same answers at the same simulated moments, however fast the network was.
//
// The stand-in answers every http(s) GET with 200 and an empty body, as a reachable internet
// would, without leaving the machine (--network online).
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

struct HttpClientOptions {
    enum class Transport { Network, StandIn };
    Transport transport = Transport::Network;
    // The clock results are timed by (seconds); empty: applied as they arrive.
    std::function<double()> clock;
    // With a clock: how long after its request every result is applied.
    double latencySeconds = 0.1;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    // `isOffline`, asked (on the calling thread) at every Get, forces requests to fail at once with
    // the error "offline", without touching the network. Empty means never offline.
    explicit HttpClient(std::shared_ptr<MainThreadQueue> mainThread, std::function<bool()> isOffline = {},
                        HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends a GET. Only http and https addresses are fetched; any other gives a failed result.
    // Redirects are followed (up to 5, http and https only). `timeoutSeconds` bounds the whole
    // transfer; 0 or less means no limit. Call from the main thread.
    void Get(const std::string& url, double timeoutSeconds, Callback callback);

    // Requests sent and not yet finished (their results may still be waiting to be applied).
    int inFlightCount() const;

    // With a clock: applies every result due by now, in the order the requests were sent, waiting
    // for those still in flight (see above). Call from the main thread, once a frame. Without a
    // clock there is nothing to do.
    void DeliverDue();

private:
    class Worker;
    class Schedule;
    std::shared_ptr<MainThreadQueue> mainThread_;
    std::function<bool()> isOffline_;
    HttpClientOptions options_;
    std::unique_ptr<Schedule> schedule_;  // with a clock only
    std::unique_ptr<Worker> worker_;      // after the schedule: its thread delivers into it
};

}  // namespace engine
