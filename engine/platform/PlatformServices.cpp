#include "engine/platform/PlatformServices.h"

#include "engine/core/Time.h"

namespace engine {

PlatformServices::PlatformServices(Runtime& runtime) : runtime_(runtime) {}

PlatformServices::~PlatformServices() {
    // Transfers stop before the services their callbacks might use.
    http_.reset();
}

PlatformServices& PlatformServices::Current() {
    return Runtime::Current().Get<PlatformServices>();
}

PrefsDatabase& PlatformServices::prefs() {
    if (!prefs_) prefs_ = std::make_unique<PrefsDatabase>(runtime_.dataDir() / "prefs.sqlite");
    return *prefs_;
}

HttpClient& PlatformServices::http() {
    if (!http_) {
        http_ = std::make_unique<HttpClient>(runtime_.mainThreadQueue(),
                                             [this] { return reachability().IsForcedOffline(); });
    }
    return *http_;
}

ReachabilityMonitor& PlatformServices::reachability() {
    if (!reachability_) reachability_ = std::make_unique<ReachabilityMonitor>(runtime_.options().offline);
    return *reachability_;
}

UrlOpener& PlatformServices::urlOpener() {
    if (!urlOpener_) urlOpener_ = std::make_unique<UrlOpener>(!runtime_.options().headless);
    return *urlOpener_;
}

ScreenState& PlatformServices::screen() {
    if (!screen_) {
        screen_ =
            std::make_unique<ScreenState>(runtime_.options().screenWidth, runtime_.options().screenHeight);
    }
    return *screen_;
}

DeviceClock& PlatformServices::clock() {
    if (!clock_) {
        const auto mode =
            runtime_.options().headless ? DeviceClock::Mode::Simulated : DeviceClock::Mode::System;
        Runtime* runtime = &runtime_;
        clock_ = std::make_unique<DeviceClock>(mode, [runtime] { return runtime->time().realTime; });
    }
    return *clock_;
}

DesktopAndroidDevice& PlatformServices::android() {
    if (!android_)
        android_ = std::make_unique<DesktopAndroidDevice>(runtime_.dataDir(), runtime_.mainThreadQueue());
    return *android_;
}

}  // namespace engine
