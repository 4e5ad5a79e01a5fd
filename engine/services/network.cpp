/*
 * Answers whether a network is reachable from the list of interfaces. An override wins; otherwise
 * the result of the last probe is reused for up to a second.
 */
#include "engine/services/network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>

namespace engine {

namespace {
struct NetworkState {
    std::optional<NetworkReachability> override;
    NetworkReachability cached = NetworkReachability::NotReachable;
    // Means something only once hasCache is set.
    std::chrono::steady_clock::time_point checked;
    bool hasCache = false;
};
NetworkState& S() {
    static NetworkState s;
    return s;
}

NetworkReachability Probe() {
    ifaddrs* list = nullptr;
    // A failed query counts as not reachable, and there is then no list to free.
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // getifaddrs may list an interface without an address, which must be skipped before its
        // family is read.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        const unsigned flags = i->ifa_flags;
        // One interface that passes is enough and ends the loop; its kind is not examined, so the
        // answer is the local area value.
        up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
             (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork
              : NetworkReachability::NotReachable;
}
}  // namespace

NetworkReachability Network::reachability() {
    auto& s = S();
    if (s.override) return *s.override;
    // Asked with every advertisement event: look at the interfaces at most
    // once a second.
    auto now = std::chrono::steady_clock::now();
    if (!s.hasCache || now - s.checked > std::chrono::seconds(1)) {
        s.cached = Probe();
        s.checked = now;
        s.hasCache = true;
    }
    return s.cached;
}

void Network::SetOverride(std::optional<NetworkReachability> value) {
    // The cache is left alone, so after clearing, an answer less than a second old is used again.
    S().override = value;
}

}  // namespace engine
