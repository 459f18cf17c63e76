#pragma once
// HTTP GET through the current Runtime's client: the callback runs on the main thread at a later
// frame, with ok only for a completed 2xx response. See HttpClient.

#include <string>

#include "engine/platform/HttpClient.h"

namespace engine {

class Http {
public:
    static void Get(const std::string& url, double timeoutSeconds, HttpClient::Callback callback);
};

}  // namespace engine
