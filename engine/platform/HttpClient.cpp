#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;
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
    explicit Worker(std::shared_ptr<MainThreadQueue> mainThread) : mainThread_(std::move(mainThread)) {
        EnsureCurlInitialised();
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
    }

    void Submit(std::string url, double timeoutSeconds, Callback callback) {
        inFlight_.fetch_add(1);
        {
            std::lock_guard lock(mutex_);
            pending_.push_back({std::move(url), timeoutSeconds, std::move(callback)});
        }
        curl_multi_wakeup(multi_);
    }

    int inFlightCount() const { return inFlight_.load(); }

private:
    struct Request {
        std::string url;
        double timeoutSeconds;
        Callback callback;
    };

    struct Transfer {
        CURL* easy = nullptr;
        Callback callback;
        std::string body;
        bool bodyTooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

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

    void Run() {
        std::map<CURL*, std::unique_ptr<Transfer>> active;
        for (;;) {
            std::vector<Request> incoming;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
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
        std::lock_guard lock(mutex_);
        for (Request& request : pending_)
            Deliver(std::move(request.callback), aborted);
        pending_.clear();
    }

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
            result.ok = result.statusCode >= 200 && result.statusCode < 300;
            if (!result.ok) result.error = "HTTP " + std::to_string(result.statusCode);
        } else if (transfer.bodyTooLarge) {
            result.error = "response body larger than " + std::to_string(kMaxBodyBytes >> 20) + " MiB";
        } else {
            result.error = DescribeFailure(code, transfer.errorBuffer);
        }
        result.body = std::move(transfer.body);
        curl_multi_remove_handle(multi_, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        Deliver(std::move(transfer.callback), std::move(result));
    }

    void Deliver(Callback callback, HttpResult result) {
        if (callback) {
            mainThread_->Post(
                [callback = std::move(callback), result = std::move(result)] { callback(result); });
        }
        inFlight_.fetch_sub(1);
    }

    std::shared_ptr<MainThreadQueue> mainThread_;
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<Request> pending_;
    bool stopping_ = false;
    std::atomic<int> inFlight_{0};
    std::thread thread_;
};

HttpClient::HttpClient(std::shared_ptr<MainThreadQueue> mainThread, std::function<bool()> isOffline)
    : mainThread_(std::move(mainThread)),
      isOffline_(std::move(isOffline)),
      worker_(std::make_unique<Worker>(mainThread_)) {}

HttpClient::~HttpClient() = default;

void HttpClient::Get(const std::string& url, double timeoutSeconds, Callback callback) {
    HttpResult refused;
    if (isOffline_ && isOffline_()) {
        refused.error = "offline";
    } else if (!HasWebScheme(url)) {
        refused.error = "not an http or https address: \"" + url + "\"";
    } else {
        worker_->Submit(url, timeoutSeconds, std::move(callback));
        return;
    }
    if (callback) mainThread_->Post([callback = std::move(callback), refused] { callback(refused); });
}

int HttpClient::inFlightCount() const {
    return worker_->inFlightCount();
}

}  // namespace engine
