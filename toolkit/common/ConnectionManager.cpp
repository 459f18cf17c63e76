/*
 * Runs internet checks as a race between one HTTP request per address. CheckConnection answers the
 * cases that need no request itself, then starts a TestAddress routine for each address, all
 * sharing one Check. The first success settles the check and stops the other routines; failures
 * count down until the last one settles it as unreachable. Overlapping checks each have their own
 * Check, while availableServers follows only the one in latest_.
 */
#include "toolkit/common/ConnectionManager.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Registration.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConfig.h"

namespace OrbToolKit {

using engine::Ref;

Ref<ConnectionManager> ConnectionManager::instance;
ENGINE_RESET_STATIC(ConnectionManager::instance, nullptr);

// One CheckConnection call: its tests share it, and whichever settles the check reports once.
struct ConnectionManager::Check {
    CompleteMethod completeMethod;
    int pending = 0;
    bool settled = false;
    // Handles in address order, so a test's index is also its place here.
    std::vector<engine::CoroutineHandle> tests;

    // The flag is set and the callback moved out before it is called, so the check already counts
    // as settled if the callback starts another one, and what the callback captured is released
    // after the report.
    void Settle(ConnectionResult result) {
        settled = true;
        CompleteMethod report = std::move(completeMethod);
        completeMethod = nullptr;
        if (report) report(result);
    }
};

ConnectionManager* ConnectionManager::Instance() {
    if (ConnectionManager* existing = instance.Get()) return existing;
    engine::GameObject* object = engine::GameObject::Create("ConnectionManager");
    return object->AddComponent<ConnectionManager>();
}

// The first manager to wake becomes the shared one; a later one leaves it in place.
void ConnectionManager::Awake() {
    if (!instance) instance = this;
}

// A manager that is not the shared one must not clear the reference to the one that is.
void ConnectionManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void ConnectionManager::CheckConnection(CompleteMethod completeMethod) {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        if (completeMethod) completeMethod(ConnectionResult::NetworkCardDisabled);
        return;
    }
    // A copy, so the loop and the count below work on one fixed list even if the configuration is
    // replaced meanwhile.
    const std::vector<std::string> addresses = OrbCommonConfig::DomainsCheckInternet;
    if (addresses.empty()) {
        engine::Debug::LogWarning(
            "ConnectionManager: OrbCommonConfig::DomainsCheckInternet is empty, so no address can prove "
            "the internet works; reporting CannotReachInternet");
        if (completeMethod) completeMethod(ConnectionResult::CannotReachInternet);
        return;
    }
    auto check = std::make_shared<Check>();
    check->completeMethod = std::move(completeMethod);
    check->pending = static_cast<int>(addresses.size());
    availableServers = check->pending;
    latest_ = check;
    // The index is read from the size before the handle is added, so three addresses get 0, 1 and
    // 2.
    for (const std::string& address : addresses)
        check->tests.push_back(
            StartCoroutine(TestAddress(address, static_cast<int>(check->tests.size()), check)));
}

engine::Coroutine ConnectionManager::TestAddress(std::string url, int index, std::shared_ptr<Check> check) {
    // The reply is shared with the HTTP callback, which may run after this routine has been
    // stopped or its manager destroyed: then nobody reads it and it is simply dropped.
    auto reply = std::make_shared<std::optional<engine::HttpResult>>();
    engine::Http::Get(url, kRequestTimeoutSeconds,
                      [reply](const engine::HttpResult& result) { *reply = result; });
    // A named awaitable: GCC 12 mishandles a temporary one holding a capturing lambda.
    const engine::WaitUntil answered{[reply] { return reply->has_value(); }};
    co_await answered;
    // Another address may have settled the check by the time this routine resumes; going on would
    // count a result that no longer matters.
    if (check->settled) co_return;

    const engine::HttpResult& result = **reply;
    if (result.ok) {
        // The routine skips its own handle, because it still has to report below.
        for (size_t i = 0; i < check->tests.size(); ++i)
            if (static_cast<int>(i) != index) StopCoroutine(check->tests[i]);
        // An older check that finishes late must not overwrite the count of a newer one.
        if (latest_ == check) availableServers = 0;
        check->Settle(ConnectionResult::Working);
        co_return;
    }
    OrbCommon::LogDebug("Internet test of " + url + " failed: " + result.error);
    // With three addresses the count goes 3, 2, 1, 0, and only the failure that reaches 0 reports.
    --check->pending;
    if (latest_ == check) availableServers = check->pending;
    if (check->pending == 0) check->Settle(ConnectionResult::CannotReachInternet);
}

ENGINE_REGISTER_COMPONENT(ConnectionManager) {
    r.Field("availableServers", &ConnectionManager::availableServers);
}

}  // namespace OrbToolKit
