#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;
// 64 MiB; the shift by 20 in the too-large message turns it back into 64.
constexpr size_t kMaxBodyBytes = 64u << 20;
constexpr int kIdlePollMs = 1000;

void EnsureCurlInitialised() {
    // Once, before any handle exists; libcurl's global set-up is not for concurrent first calls.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)result;
}

bool HasWebScheme(const std::string& url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Gives the common failures fixed wording and leaves the others to libcurl's text, then appends
// the transfer's own detail when there is some, as in "timed out: ...".
std::string DescribeFailure(CURLcode code, const char* detail) {
    std::string kind;
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            kind = "could not connect";
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            kind = "could not resolve host";
            break;
        case CURLE_COULDNT_RESOLVE_PROXY:
            kind = "could not resolve proxy";
            break;
        case CURLE_OPERATION_TIMEDOUT:
            kind = "timed out";
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            kind = "too many redirects";
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
            kind = "unsupported protocol";
            break;
        case CURLE_GOT_NOTHING:
            kind = "empty reply from server";
            break;
        default:
            kind = curl_easy_strerror(code);
            break;
    }
    if (detail != nullptr && detail[0] != '\0') kind += std::string(": ") + detail;
    return kind;
}

}  // namespace

// Owns the curl multi handle and the thread that drives it. Requests are handed over through a
// locked list; curl_multi_wakeup interrupts the thread's wait so new requests and shutdown are
// seen at once.
class HttpClient::Worker {
public:
    // Called on the worker thread with each request's result; `timedOut` when its time-out ended it.
    using Sink = std::function<void(HttpResult result, bool timedOut)>;

    Worker() {
        EnsureCurlInitialised();
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }

    // The flag is set under the lock and the wakeup ends the poll; the thread must be joined
    // before the multi handle it uses is freed. Run delivers an aborted result for whatever is
    // left, so sinks may still be called during this join.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
    }

    void Submit(std::string url, double timeoutSeconds, Sink sink) {
        // Counted before the request is visible to the worker, which may finish it and subtract at
        // once.
        inFlight_.fetch_add(1);
        {
            std::lock_guard lock(mutex_);
            pending_.push_back({std::move(url), timeoutSeconds, std::move(sink)});
        }
        // A wakeup sent while the worker is not polling makes its next poll return at once, so a
        // request added just after the swap is not left waiting.
        curl_multi_wakeup(multi_);
    }

    int inFlightCount() const { return inFlight_.load(); }

private:
    struct Request {
        std::string url;
        double timeoutSeconds;
        Sink callback;
    };

    // One running download. It lives on the heap so that the addresses given to curl, of the
    // struct and its error buffer, stay valid while its owner moves into the map.
    struct Transfer {
        CURL* easy = nullptr;
        Sink callback;
        std::string body;
        bool bodyTooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    // Runs on the worker thread within curl's own calls, so `body` needs no lock. The limit is
    // checked before appending, so the stored body never exceeds it.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (transfer->body.size() + bytes > kMaxBodyBytes) {
            transfer->bodyTooLarge = true;
            return 0;  // makes curl stop with CURLE_WRITE_ERROR
        }
        transfer->body.append(data, bytes);
        return bytes;
    }

    // Each round takes the new requests, moves the transfers along, finishes the completed ones
    // and then sleeps until there is network activity, a curl timer, a wakeup or the poll limit.
    void Run() {
        std::map<CURL*, std::unique_ptr<Transfer>> active;
        for (;;) {
            std::vector<Request> incoming;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                // Swapping keeps the lock short: the transfers start without it, and Submit is not
                // held up by curl.
                incoming.swap(pending_);
            }
            for (Request& request : incoming)
                Start(std::move(request), active);
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto it = active.find(message->easy_handle);
                if (it == active.end()) continue;
                // Ownership leaves the map first; the transfer is destroyed at the end of this
                // pass, after Finish has released the handle that points into it.
                std::unique_ptr<Transfer> transfer = std::move(it->second);
                active.erase(it);
                Finish(*transfer, message->data.result);
            }
            curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
        }
        // Shutting down: nothing may outlive the client, so every unfinished request ends here.
        const HttpResult aborted{false, 0, {}, "aborted: the HTTP client shut down"};
        for (auto& [easy, transfer] : active) {
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
            Deliver(std::move(transfer->callback), aborted);
        }
        // Requests submitted after the last swap never became transfers, yet they get a result
        // too.
        std::lock_guard lock(mutex_);
        for (Request& request : pending_)
            Deliver(std::move(request.callback), aborted);
        pending_.clear();
    }

    // Every path either adds the transfer to `active` or delivers a failure at once, so no request
    // is left without a result.
    void Start(Request request, std::map<CURL*, std::unique_ptr<Transfer>>& active) {
        auto transfer = std::make_unique<Transfer>();
        transfer->callback = std::move(request.callback);
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            Deliver(std::move(transfer->callback),
                    {false, 0, {}, "could not start the request (out of memory)"});
            return;
        }
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "CatGetaway");
        if (request.timeoutSeconds > 0) {
            // Rounded to the nearest millisecond, with 1 as the floor because curl reads 0 as no
            // limit: 2.5 s gives 2500, while 0.0004 s would round to 0 and becomes 1.
            const long ms = static_cast<long>(request.timeoutSeconds * 1000.0 + 0.5);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms < 1 ? 1L : ms);
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            Deliver(std::move(transfer->callback), {false, 0, {}, "could not start the request"});
            return;
        }
        active.emplace(easy, std::move(transfer));
    }

    void Finish(Transfer& transfer, CURLcode code) {
        HttpResult result;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.statusCode);
        if (code == CURLE_OK) {
            // A completed transfer with another status is a failure that keeps its body: 404 gives
            // "HTTP 404".
            result.ok = result.statusCode >= 200 && result.statusCode < 300;
            if (!result.ok) result.error = "HTTP " + std::to_string(result.statusCode);
        } else if (transfer.bodyTooLarge) {
            // Tested before the general case, since curl itself would report only a write error.
            result.error = "response body larger than " + std::to_string(kMaxBodyBytes >> 20) + " MiB";
        } else {
            result.error = DescribeFailure(code, transfer.errorBuffer);
        }
        result.body = std::move(transfer.body);
        curl_multi_remove_handle(multi_, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        Deliver(std::move(transfer.callback), std::move(result), code == CURLE_OPERATION_TIMEDOUT);
    }

    // Runs the sink on the worker thread and subtracts afterwards, so a request leaves the count
    // only once its result has been handed over.
    void Deliver(Sink callback, HttpResult result, bool timedOut = false) {
        if (callback) callback(std::move(result), timedOut);
        inFlight_.fetch_sub(1);
    }

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<Request> pending_;
    bool stopping_ = false;
    std::atomic<int> inFlight_{0};
    std::thread thread_;
};

// The results of a client with a clock, each applied at its moment of that clock.
class HttpClient::Schedule {
public:
    Schedule(std::function<double()> clock, double latencySeconds)
        : clock_(std::move(clock)), latency_(latencySeconds) {}

    // A request sent now; its result is due `latency` from now, or at once (a refusal).
    uint64_t Add(Callback callback, double timeoutSeconds, bool atOnce) {
        const double now = clock_();
        std::lock_guard lock(mutex_);
        const uint64_t id = nextId_++;
        // Sent at 10.0 with a latency of 0.1, a request is due at 10.1, and a refusal at 10.0. The
        // steady time is kept as well because the wait in DeliverDue is measured in real time.
        entries_.push_back({id, now, atOnce ? now : now + latency_, timeoutSeconds, std::move(callback),
                            std::nullopt, false, std::chrono::steady_clock::now()});
        return id;
    }

    // Any thread: the result of request `id` has arrived.
    void Finish(uint64_t id, HttpResult result, bool timedOut) {
        {
            // An id whose entry is already gone, such as one DeliverDue gave up on, matches
            // nothing and the late result is dropped.
            std::lock_guard lock(mutex_);
            for (Entry& e : entries_) {
                if (e.id != id) continue;
                e.result = std::move(result);
                e.timedOut = timedOut;
                break;
            }
        }
        arrived_.notify_all();
    }

    void DeliverDue() {
        const double now = clock_();
        std::vector<std::pair<Callback, HttpResult>> ready;
        {
            std::unique_lock lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end();) {
                Entry& e = *it;
                // The small tolerance lets a result through when summed frame times land a hair
                // short of its moment.
                if (now + kEpsilon < e.due) {
                    ++it;
                    continue;
                }
                if (!e.result) {
                    // Its moment has come and the answer has not: the frame waits for it, but never
                    // beyond the request's own time-out (curl ends the transfer by then).
                    const double bound = e.timeout > 0 ? e.timeout + kTimeoutGrace : kLongestWait;
                    // Counted from the real sending time, so real time already spent shortens the
                    // wait: with a 5 s time-out the limit is 6 s after sending.
                    const auto limit =
                        e.realSent + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(bound));
                    // Waiting releases the mutex so Finish can store the result. `e` stays valid
                    // meanwhile because Finish does not add or remove entries, and Add and
                    // DeliverDue belong to the main thread.
                    arrived_.wait_until(lock, limit, [&e] { return e.result.has_value(); });
                    if (!e.result) {
                        e.result =
                            HttpResult{false, 0, {}, "timed out: no answer within " + FormatSeconds(bound)};
                        e.timedOut = true;
                    }
                }
                // A time-out belongs at the moment it would have come on a simulated clock.
                if (e.timedOut && e.timeout > 0 && e.due + kEpsilon < e.sent + e.timeout) {
                    // Sent at 10.0 with a 5 s limit and due at 10.1, a timed-out request moves to
                    // 15.0. The test above is then false on the next visit, so it is delivered
                    // once that moment comes.
                    e.due = e.sent + e.timeout;
                    if (now + kEpsilon < e.due) {
                        ++it;
                        continue;
                    }
                }
                ready.emplace_back(std::move(e.callback), std::move(*e.result));
                it = entries_.erase(it);
            }
        }
        // Outside the lock: a callback may send the next request.
        for (auto& [callback, result] : ready)
            if (callback) callback(result);
    }

    // At shutdown, after the worker has ended every transfer: results not applied yet go to the
    // queue, as a client without a clock would have posted them.
    void PostRemaining(MainThreadQueue& queue) {
        std::lock_guard lock(mutex_);
        for (Entry& e : entries_) {
            if (!e.callback) continue;
            HttpResult result = e.result ? std::move(*e.result)
                                         : HttpResult{false, 0, {}, "aborted: the HTTP client shut down"};
            queue.Post([callback = std::move(e.callback), result = std::move(result)] { callback(result); });
        }
        entries_.clear();
    }

private:
    static constexpr double kEpsilon = 1e-9;
    // curl's own time-out ends a transfer; this is only a bound for one that somehow does not end.
    static constexpr double kTimeoutGrace = 1.0;
    static constexpr double kLongestWait = 60.0;

    static std::string FormatSeconds(double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f s", seconds);
        return text;
    }

    struct Entry {
        uint64_t id;
        double sent;
        double due;
        double timeout;
        Callback callback;
        std::optional<HttpResult> result;
        bool timedOut;
        std::chrono::steady_clock::time_point realSent;
    };

    std::function<double()> clock_;
    double latency_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Entry> entries_;  // in the order the requests were sent
    uint64_t nextId_ = 1;
};

HttpClient::HttpClient(std::shared_ptr<MainThreadQueue> mainThread, std::function<bool()> isOffline,
                       HttpClientOptions options)
    : mainThread_(std::move(mainThread)), isOffline_(std::move(isOffline)), options_(std::move(options)) {
    if (options_.clock) schedule_ = std::make_unique<Schedule>(options_.clock, options_.latencySeconds);
    if (options_.transport == HttpClientOptions::Transport::Network) worker_ = std::make_unique<Worker>();
}

HttpClient::~HttpClient() {
    // The worker ends its transfers first (delivering "aborted" into the schedule), then the
    // schedule hands on what it still holds.
    worker_.reset();
    if (schedule_) schedule_->PostRemaining(*mainThread_);
}

void HttpClient::Get(const std::string& url, double timeoutSeconds, Callback callback) {
    std::optional<HttpResult> answer;
    if (isOffline_ && isOffline_()) {
        answer = HttpResult{false, 0, {}, "offline"};
    } else if (!HasWebScheme(url)) {
        answer = HttpResult{false, 0, {}, "not an http or https address: \"" + url + "\""};
    } else if (!worker_) {
        // The stand-in for a reachable internet: every address answers, with nothing in particular.
        answer = HttpResult{true, 200, {}, {}};
    }
    const bool refused = answer && !answer->ok;
    if (schedule_) {
        // Added before it is submitted, so the worker finds the entry however fast it answers.
        const uint64_t id = schedule_->Add(std::move(callback), timeoutSeconds, refused);
        if (answer) {
            schedule_->Finish(id, std::move(*answer), false);
        } else {
            worker_->Submit(url, timeoutSeconds,
                            [schedule = schedule_.get(), id](HttpResult result, bool timedOut) {
                                schedule->Finish(id, std::move(result), timedOut);
                            });
        }
        return;
    }
    if (answer) {
        if (callback)
            mainThread_->Post(
                [callback = std::move(callback), result = std::move(*answer)] { callback(result); });
        return;
    }
    // The sink holds its own share of the queue and nothing of this client; it runs on the worker
    // thread and only posts there.
    worker_->Submit(url, timeoutSeconds,
                    [queue = mainThread_, callback = std::move(callback)](HttpResult result, bool) {
                        if (callback)
                            queue->Post([callback, result = std::move(result)] { callback(result); });
                    });
}

// Without a worker, answers are ready inside Get, so nothing is ever in flight.
int HttpClient::inFlightCount() const {
    return worker_ ? worker_->inFlightCount() : 0;
}

void HttpClient::DeliverDue() {
    if (schedule_) schedule_->DeliverDue();
}

}  // namespace engine
