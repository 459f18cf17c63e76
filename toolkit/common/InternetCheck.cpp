#include "toolkit/common/InternetCheck.h"

#include <memory>
#include <optional>

#include "engine/core/Core.h"
#include "engine/platform/Http.h"
#include "toolkit/common/OrbCommonConfig.h"

namespace OrbToolKit {

engine::Coroutine CheckFirstInternetAddress(double timeoutSeconds, std::function<void(bool)> result) {
    const std::vector<std::string>& addresses = OrbCommonConfig::DomainsCheckInternet;
    if (addresses.empty()) {
        if (result) result(false);
        co_return;
    }
    auto answer = std::make_shared<std::optional<bool>>();
    engine::Http::Get(addresses.front(), timeoutSeconds,
                      [answer](const engine::HttpResult& reply) { *answer = reply.ok; });
    // A named awaitable: temporaries inside a co_await expression do not survive the suspension
    // reliably with every compiler.
    const engine::WaitUntil answered{[answer] { return answer->has_value(); }};
    co_await answered;
    if (result) result(**answer);
}

}  // namespace OrbToolKit
