#pragma once
// ConnectionManager: tests real internet access by sending an HTTP GET to every address of
// OrbCommonConfig::DomainsCheckInternet at once. It lives on an object "ConnectionManager" of the
// active scene, so a scene change ends it; the next request creates a new one, and the tests that
// were running on the old one never report.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "toolkit/common/ConnectionResult.h"

namespace OrbToolKit {

class ConnectionManager : public engine::Component {
public:
    using CompleteMethod = std::function<void(ConnectionResult)>;

    static engine::Ref<ConnectionManager> instance;
    // Tests of the latest check that have not answered yet.
    int availableServers = 0;

    // The manager, created when there is none. Valid for the current call.
    static ConnectionManager* Instance();

    // Reports once: NetworkCardDisabled at once (inside the call) when the device has no network;
    // else, at a later frame, Working as soon as one address answers with a 2xx status (the other
    // tests of this check stop), or CannotReachInternet when every address failed. An empty
    // address list reports CannotReachInternet at once, with a warning. Checks may overlap; each
    // reports its own result. Nothing is reported if the manager dies first.
    void CheckConnection(CompleteMethod completeMethod);

    // Time-out of each test request: a server that accepts and never answers counts as failed, so
    // every check is settled.
    static constexpr double kRequestTimeoutSeconds = 10.0;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Check;
    // One address of `check`, the index-th of its tests.
    engine::Coroutine TestAddress(std::string url, int index, std::shared_ptr<Check> check);
    // The check availableServers describes.
    std::shared_ptr<Check> latest_;
};

}  // namespace OrbToolKit
