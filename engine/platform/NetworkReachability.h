#pragma once
// Whether the device has a network to reach the internet through, and how. This is the device's
// network state only (a connected interface), not a test of real internet access: the toolkit's
// watchdog makes that test with an HTTP GET.

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The member name: "NotReachable", ...
std::string_view NetworkReachabilityName(NetworkReachability reachability);

// The machine's own state: reachable when a network interface other than loopback is up and has
// an address that can route beyond the link (IPv4, or IPv6 that is not link-local). A mobile
// broadband interface (wwan*, ppp*, rmnet*) counts as a carrier network, anything else as a local
// network.
NetworkReachability ProbeNetworkInterfaces();

// The reachability the game sees: forced off by the run's --offline option, else the override a
// test or a "flight mode" switch has set, else the machine's state, probed at most about once a
// second of real time (listing interfaces is a system call; the watchdog asks every second and
// the ad code asks more often).
class ReachabilityMonitor {
public:
    using Probe = std::function<NetworkReachability()>;

    explicit ReachabilityMonitor(bool forcedOffline, Probe probe = ProbeNetworkInterfaces);

    NetworkReachability Current();
    // nullopt returns to the machine's state. Ignored while the run is forced offline.
    void SetOverride(std::optional<NetworkReachability> reachability) { override_ = reachability; }
    std::optional<NetworkReachability> override() const { return override_; }
    // True when the network is off by decision (--offline, or an override of NotReachable) rather
    // than by the machine's state: requests then fail at once instead of trying.
    bool IsForcedOffline() const;

private:
    bool forcedOffline_;
    Probe probe_;
    std::optional<NetworkReachability> override_;
    std::optional<NetworkReachability> cached_;
    std::chrono::steady_clock::time_point cachedAt_;
};

}  // namespace engine
