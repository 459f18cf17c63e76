#pragma once
// The platform services of one Runtime, each created on first use and living until the Runtime
// ends. The static facades (PlayerPrefs, Http, Application, Screen, WallClock, AndroidBridge) reach
// them through Current(); tools and tests may use the services directly. References returned here
// live as long as the Runtime.

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/DesktopAndroidDevice.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/PrefsDatabase.h"
#include "engine/platform/ScreenState.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

class PlatformServices : public RuntimeSubsystem {
public:
    explicit PlatformServices(Runtime& runtime);
    ~PlatformServices() override;

    // The services of Runtime::Current().
    static PlatformServices& Current();

    // `dataDir/prefs.sqlite`, opened at the first call.
    PrefsDatabase& prefs();
    // Requests fail at once with "offline" while reachability() is forced offline; go to the local
    // stand-in in an Online run; are timed by the simulated clock in headless runs.
    HttpClient& http();
    // Forced NotReachable in an Offline run, always a local network in an Online one.
    ReachabilityMonitor& reachability();
    // RuntimeOptions::network, with `offline` meaning Offline.
    RuntimeOptions::Network network() const;
    // Launches the desktop's opener in windowed runs only.
    UrlOpener& urlOpener();
    // Sized from RuntimeOptions::screenWidth/screenHeight.
    ScreenState& screen();
    // Simulated in headless runs (moving with the Runtime's real clock), the system's otherwise.
    DeviceClock& clock();
    DesktopAndroidDevice& android();

    // The network results due by now, right after the main-thread queue (the frame's first step).
    void OnInput() override;
    int Order() const override { return -120; }

private:
    Runtime& runtime_;
    std::unique_ptr<PrefsDatabase> prefs_;
    std::unique_ptr<ReachabilityMonitor> reachability_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<ScreenState> screen_;
    std::unique_ptr<DeviceClock> clock_;
    std::unique_ptr<DesktopAndroidDevice> android_;
    // Last: its worker may still be delivering while the members above go away otherwise.
    std::unique_ptr<HttpClient> http_;
};

}  // namespace engine
