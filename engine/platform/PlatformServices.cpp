/*
 * Builds the services of one Runtime on demand, turning the run's options into each one's
 * settings. A service accessor creates its object if the pointer is still empty and then returns
 * that same object, so settings passed by value are fixed at the first call. The HTTP client
 * consults the reachability monitor through a callback, and the input step hands over the client's
 * due results.
 */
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

RuntimeOptions::Network PlatformServices::network() const {
    // The offline switch wins: with it set, a run whose network option says Online still reports
    // Offline.
    return runtime_.options().offline ? RuntimeOptions::Network::Offline : runtime_.options().network;
}

HttpClient& PlatformServices::http() {
    if (!http_) {
        HttpClientOptions options;
        if (network() == RuntimeOptions::Network::Online)
            options.transport = HttpClientOptions::Transport::StandIn;
        // A headless run's clocks are simulated: answers are applied at simulated moments, so two
        // runs of the same input see them at the same time.
        Runtime* runtime = &runtime_;
        if (runtime_.options().headless) options.clock = [runtime] { return runtime->time().realTime; };
        // The offline test is passed as a callback, not a value, so an override set after the
        // client exists is seen the next time the client asks. The monitor need not exist yet,
        // since the callback creates it.
        http_ = std::make_unique<HttpClient>(
            runtime_.mainThreadQueue(), [this] { return reachability().IsForcedOffline(); },
            std::move(options));
    }
    return *http_;
}

ReachabilityMonitor& PlatformServices::reachability() {
    if (!reachability_) {
        if (network() == RuntimeOptions::Network::Online) {
            // The stand-in internet is reached through a local network, whatever the machine has.
            reachability_ = std::make_unique<ReachabilityMonitor>(
                false, [] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
        } else {
            // Without the Online setting the monitor gets the default probe of the machine's
            // interfaces. In an Offline run the flag is true and that probe is never called.
            reachability_ =
                std::make_unique<ReachabilityMonitor>(network() == RuntimeOptions::Network::Offline);
        }
    }
    return *reachability_;
}

void PlatformServices::OnInput() {
    // Tests the pointer instead of calling http(), so a run that makes no requests never creates a
    // client just to poll it.
    if (http_) http_->DeliverDue();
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
