/*
 * Reduces the operating system's interface list to one of three reachability answers and keeps a
 * short-lived cache in front of it. The free function walks the list afresh on each call. The
 * monitor runs whichever probe it was given, and only when neither the offline flag nor an
 * override has already settled the answer.
 */
#include "engine/platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <string_view>

namespace engine {
namespace {

constexpr auto kProbeInterval = std::chrono::seconds(1);

bool RoutableAddress(const sockaddr* address) {
    // getifaddrs lists an interface even when it has no address, so null is an ordinary input
    // here.
    if (address == nullptr) return false;
    if (address->sa_family == AF_INET) return true;
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

bool IsCarrierInterface(std::string_view name) {
    return name.starts_with("wwan") || name.starts_with("ppp") || name.starts_with("rmnet");
}

}  // namespace

std::string_view NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

NetworkReachability ProbeNetworkInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability best = NetworkReachability::NotReachable;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) continue;
        if (!RoutableAddress(entry->ifa_addr)) continue;
        if (!IsCarrierInterface(entry->ifa_name)) {
            best = NetworkReachability::ReachableViaLocalAreaNetwork;
            // A local network outranks a carrier one, so the search ends here, while a carrier
            // match keeps looking: rmnet0 listed before wlan0 still gives the local network.
            // Leaving by break, not return, lets the list be freed below.
            break;
        }
        best = NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    freeifaddrs(list);
    return best;
}

ReachabilityMonitor::ReachabilityMonitor(bool forcedOffline, Probe probe)
    : forcedOffline_(forcedOffline), probe_(std::move(probe)) {}

NetworkReachability ReachabilityMonitor::Current() {
    if (forcedOffline_) return NetworkReachability::NotReachable;
    if (override_) return *override_;
    const auto now = std::chrono::steady_clock::now();
    // The steady clock keeps changes of the system's date out of the cache's age. A call 0.4 s
    // after a probe gets the cached answer; one at 1 s probes again.
    if (!cached_ || now - cachedAt_ >= kProbeInterval) {
        cached_ = probe_ ? probe_() : NetworkReachability::NotReachable;
        cachedAt_ = now;
    }
    return *cached_;
}

bool ReachabilityMonitor::IsForcedOffline() const {
    // An empty optional never equals a value, so having no override does not count as offline.
    return forcedOffline_ || override_ == NetworkReachability::NotReachable;
}

}  // namespace engine
