/*
 * Forwards a GET, callback included, to the HTTP client of the current platform services.
 */
#include "engine/platform/Http.h"

#include "engine/platform/PlatformServices.h"

namespace engine {

void Http::Get(const std::string& url, double timeoutSeconds, HttpClient::Callback callback) {
    PlatformServices::Current().http().Get(url, timeoutSeconds, std::move(callback));
}

}  // namespace engine
